/*
 * Links a page's bands in passes. Singleton bands are claimed by kind, and data bands that get no
 * rows are dropped. The rest are sorted by design top. In that order, group headers wait for the
 * next data band and group footers pair with the latest unpaired header. Header and Footer bands
 * attach to the data band just after or just before them. nest then turns the flat list into
 * masters and details by data level. A band that does not fit is logged as a warning and left out.
 * childChain and findBand follow Child names on their own.
 */
#include "report/band_tree.h"

#include <algorithm>
#include <unordered_map>

namespace report::detail {
namespace {

// The first band of a singleton kind wins; each later one is warned about and left out.
void setSingleton(Band*& slot, Band& band, Log& log) {
  if (slot) log.warn(band.name + ": a second " + band.className + " on the page is ignored");
  else slot = &band;
}

// Nests data bands by level: a band one level deeper than the previous becomes its detail.
void nest(std::vector<DataNode>& flat, std::vector<DataNode>& into, std::size_t& i, int level) {
  // Consumes `flat` from i and returns at the first band shallower than `level`, so the caller one
  // level up carries on from there. For levels 1,2,2,1 the first master takes both level-2 bands
  // as details and the last band becomes a second master.
  while (i < flat.size()) {
    const int bandLevel = dataLevel(flat[i].band->kind);
    if (bandLevel < level) return;
    if (bandLevel > level) {
      ++i;  // a detail without its master: FR never shows it either
      continue;
    }
    DataNode node = std::move(flat[i++]);
    nest(flat, node.details, i, level + 1);
    into.push_back(std::move(node));
  }
}

}  // namespace

BandTree buildBandTree(Page& page, Log& log, const std::vector<bool>& hasSource) {
  BandTree tree;
  std::vector<Band*> linked;
  for (std::size_t i = 0; i < page.bands.size(); ++i) {
    Band& band = page.bands[i];
    switch (band.kind) {
      case BandKind::ReportTitle: setSingleton(tree.title, band, log); break;
      case BandKind::ReportSummary: setSingleton(tree.summary, band, log); break;
      case BandKind::PageHeader: setSingleton(tree.pageHeader, band, log); break;
      case BandKind::PageFooter: setSingleton(tree.pageFooter, band, log); break;
      case BandKind::ColumnHeader: setSingleton(tree.columnHeader, band, log); break;
      case BandKind::ColumnFooter: setSingleton(tree.columnFooter, band, log); break;
      case BandKind::Overlay: setSingleton(tree.overlay, band, log); break;
      case BandKind::Child: break;
      default:
        // `hasSource` is indexed by position in page.bands, so it needs one entry per band in that
        // order.
        if (isDataBand(band.kind) && !hasSource[i]) {
          log.warn(band.name + ": no dataset " + band.dataSet + "; band skipped");
          continue;
        }
        if (dataLevel(band.kind) > 3) log.warn(band.name + ": data bands deeper than three levels are not supported");
        else linked.push_back(&band);
    }
  }
  // Stable, so bands with equal tops keep their page order.
  std::stable_sort(linked.begin(), linked.end(), [](const Band* a, const Band* b) { return a->top < b->top; });

  std::vector<Band*> pending, headersSeen;
  std::unordered_map<const Band*, Band*> footerOf;
  std::vector<Band*> rest;  // headers, footers and data bands once groups are taken out
  std::vector<DataNode> flat;
  for (Band* band : linked) {
    if (band->kind == BandKind::GroupHeader) {
      pending.push_back(band);
      headersSeen.push_back(band);
    } else if (band->kind == BandKind::GroupFooter) {
      // Searches back from the newest header for one still without a footer, so footers nest:
      // headers G1, G2 then footers Fa, Fb pair G2 with Fa and G1 with Fb.
      const auto header = std::find_if(headersSeen.rbegin(), headersSeen.rend(),
                                       [&](const Band* h) { return !footerOf.count(h); });
      if (header == headersSeen.rend()) log.warn(band->name + ": group footer without a group header; ignored");
      else footerOf[*header] = band;
    } else {
      rest.push_back(band);
      if (isDataBand(band->kind)) {
        DataNode node;
        node.band = band;
        for (Band* h : pending) node.groups.push_back({h, nullptr});
        pending.clear();
        flat.push_back(std::move(node));
      }
    }
  }
  for (const Band* header : pending) log.warn(header->name + ": group header without a data band; ignored");
  // Footers are linked only now because a footer lies below the data band that already took its
  // header.
  for (DataNode& node : flat)
    for (GroupNode& group : node.groups)
      if (auto found = footerOf.find(group.header); found != footerOf.end()) group.footer = found->second;

  // dataIndex counts the data bands passed in `rest`, which matches their index in `flat`. A
  // header looks at rest[i+1] and takes flat[dataIndex], the next data band; a footer looks at
  // rest[i-1] and takes flat[dataIndex-1].
  std::size_t dataIndex = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    Band* band = rest[i];
    if (isDataBand(band->kind)) {
      ++dataIndex;
      continue;
    }
    const bool header = band->kind == BandKind::Header;
    const std::size_t neighbour = header ? i + 1 : i - 1;
    // The i > 0 test keeps a footer at position 0 from reading rest[i-1].
    if ((header || i > 0) && neighbour < rest.size() && isDataBand(rest[neighbour]->kind)) {
      DataNode& node = flat[header ? dataIndex : dataIndex - 1];
      (header ? node.header : node.footer) = band;
    } else {
      log.warn(band->name + ": " + (header ? "header" : "footer") + " not next to a data band; ignored");
    }
  }
  std::size_t position = 0;
  nest(flat, tree.masters, position, 1);
  return tree;
}

}  // namespace report::detail

namespace report {

Band* findBand(Page& page, const std::string& name) {
  for (Band& band : page.bands)
    if (equalsIgnoreCase(band.name, name)) return &band;
  return nullptr;
}

ChildChain childChain(Page& page, Band& head) {
  ChildChain chain{{&head}, {}};
  // Ends when a band names no child; a band naming itself also ends it, with no problem recorded.
  for (Band* band = &head; !band->child.empty();) {
    Band* child = findBand(page, band->child);
    if (child == band) break;  // a band that names itself has no child
    if (!child || child->kind != BandKind::Child) {
      chain.problem = band->name + ": child band " + band->child + " not found";
      break;
    }
    if (std::find(chain.bands.begin(), chain.bands.end(), child) != chain.bands.end()) {
      chain.problem = band->name + ": child band " + child->name + " is already in the chain; the loop prints once";
      break;
    }
    chain.bands.push_back(child);
    band = child;
  }
  return chain;
}

}  // namespace report
