/*
 * Lays out one template page into output pages, moving a vertical cursor curY_ (pixels below the
 * top margin) down through its band tree. newPage prints the page-level bands and sets top_, data
 * bands print row by row with their group headers and footers, and endPage adds column and page
 * footers. A Keep records where a keep-together block began so breakPage can move what it already
 * placed onto the next page. Aggregates are registered from footer and summary memos at
 * construction and reset after their band prints.
 */
#include "report/page_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/band_builder.h"
#include "report/band_split.h"
#include "report/error.h"
#include "report/node.h"
#include "report/object_content.h"

namespace report {
namespace {

// Tolerance for comparing heights and positions, so rounding alone never triggers a break or a
// warning.
constexpr double kEpsilon = 0.01;

class PageRunner {
public:
  PageRunner(Page& page, RunContext& run, Document& document)
      : page_(page), run_(run), document_(document),
        tree_(buildBandTree(page, run.log(), [&](const Band& b) { return b.rowCount > 0 || run.dataset(b.dataSet); })) {
    registerAggregates();
  }

  void run() {
    const double width = page_.paperWidth - page_.leftMargin - page_.rightMargin;
    const double height = page_.paperHeight - page_.topMargin - page_.bottomMargin;
    // Written as !(x > 0) so a NaN width or height also throws.
    if (!(width > 0) || !(height > 0)) throw Error(page_.name + ": margins leave no room on the paper");
    if (!std::isfinite(page_.paperWidth * page_.paperHeight)) throw Error(page_.name + ": the paper size is not a number");
    pageHeight_ = height * kPxPerMm;
    // The whole page is skipped when either the page or the model refuses to print without data
    // and no master band has rows.
    if ((!page_.printIfEmpty || !run_.model().printIfEmpty) && !anyRows()) return;
    for (int copy = 0; copy < page_.pageCount; ++copy) {
      firstOfTemplate_ = true;
      if (page_.resetPageNumbers) run_.logicalPage = 0;
      // Only the first copy may continue the previous template page's sheet; every copy restarts
      // the title and may reset page numbers.
      if (copy == 0 && page_.printOnPreviousPage && canContinuePrevious()) continuePrevious();
      else newPage();
      for (DataNode& master : tree_.masters) runData(master);
      summary();
      endPage(true);
    }
  }

private:
  // Output since a keep-together block started, moved whole when a page break falls in it.
  struct Keep {
    bool active = false;
    // page indexes document pages, item is the item count on that page when the block began, and y
    // is the cursor at that moment; owner's endKeep closes the block.
    std::size_t page = 0, item = 0;
    double y = 0;
    const Band* owner = nullptr;
  };

  Page& page_;
  RunContext& run_;
  Document& document_;
  BandTree tree_;
  double pageHeight_ = 0;
  double footerHeight_ = 0;  // what the page footer takes on the current page
  // top_ is where the body starts below the page bands, so curY_ at top_ means nothing of the body
  // has printed on this page yet.
  double curY_ = 0, top_ = 0;
  std::size_t pageIndex_ = 0;
  // While inPageBands_ is set, bands never break the page and always count as fitting.
  bool firstOfTemplate_ = true, inPageBands_ = false;
  int pagesRun_ = 0;
  bool onPrevious_ = false;  // printing in the room the previous template page left
  std::vector<Band*> reprint_;  // open headers that repeat on every new page
  Keep keep_, rowMark_;
  // Running line count per data band, carried over between runs of the same detail band under
  // different master rows.
  std::unordered_map<const Band*, int> lineNumbers_;
  // Label columns of the data band being printed.
  int column_ = 0;
  double rowTop_ = 0, rowHeight_ = 0;

  OutputPage& out() { return document_.pages[pageIndex_]; }
  double marginLeft() const { return page_.leftMargin * kPxPerMm; }
  double marginTop() const { return page_.topMargin * kPxPerMm; }

  // Room kept free at the bottom: the page footer height measured for this page plus the column
  // footer's design height.
  double reservedBottom() const {
    return footerHeight_ + (tree_.columnFooter ? tree_.columnFooter->height : 0);
  }
  double freeSpace() const {
    if (page_.endlessHeight) return std::numeric_limits<double>::max();
    return pageHeight_ - reservedBottom() - curY_;
  }

  bool hasRows(const DataNode& node) {
    if (Cursor* c = run_.dataset(node.band->dataSet)) return c->size() > 0;
    return node.band->rowCount > 0;
  }
  bool anyRows() {
    return std::any_of(tree_.masters.begin(), tree_.masters.end(), [&](const DataNode& n) { return hasRows(n); });
  }

  // --- aggregates -----------------------------------------------------------------------

  void registerIn(Band* shown, const Band* defaultSource) {
    if (!shown) return;
    // The footer's child bands are scanned too, so aggregates placed in them use the same shown
    // band and source.
    for (Band* band : childChain(page_, *shown).bands) {
      for (const View& view : band->views) {
        if (view.kind != ViewKind::Memo) continue;
        for (const TextPart& part : run_.memoText(view).parts) {
          if (!part.expr) continue;
          std::vector<const Expr*> calls;
          collectCalls(*part.expr, calls);
          for (const Expr* call : calls) registerCall(call, shown, defaultSource);
        }
      }
    }
  }

  void registerCall(const Expr* call, const Band* shown, const Band* defaultSource) {
    Aggregate a;
    a.function = toLower(call->text);
    // The name is lowercased once, so both this check and the comparison with "count" ignore case.
    if (!Aggregates::isAggregate(a.function)) return;
    const bool count = a.function == "count";
    // COUNT takes the band as its first argument; the others take the expression first and the
    // band second. For example, SUM(x, Band1, 2) gets source Band1 and flags 2.
    const std::size_t bandArg = count ? 0 : 1;
    if (!count && !call->args.empty()) a.argument = call->args[0].get();
    a.source = defaultSource;
    if (call->args.size() > bandArg) {
      const Expr& name = *call->args[bandArg];
      // The band argument may be a bare name or a literal, read as text in the default Locale.
      const std::string bandName = name.kind == Expr::Kind::Name ? name.path[0] : name.literal.toText(Locale{});
      a.source = findBand(page_, bandName);
      if (!a.source) run_.warn(shown->name + ": " + call->text + " names no band " + bandName);
    }
    if (call->args.size() > bandArg + 1 && call->args[bandArg + 1]->kind == Expr::Kind::Literal)
      a.flags = static_cast<int>(call->args[bandArg + 1]->literal.toInteger());
    a.shownIn = shown;
    if (a.source) run_.aggregates.add(call, std::move(a));
  }

  void registerAggregates() {
    std::vector<DataNode*> nodes;
    for (DataNode& master : tree_.masters) collect(master, nodes);
    // Data and group footers default to summing over their own data band; the page footer, column
    // footer and summary default to the first master band.
    for (DataNode* node : nodes) {
      registerIn(node->footer, node->band);
      for (GroupNode& group : node->groups) registerIn(group.footer, node->band);
    }
    const Band* first = tree_.masters.empty() ? nullptr : tree_.masters.front().band;
    for (Band* band : {tree_.pageFooter, tree_.columnFooter, tree_.summary}) registerIn(band, first);
  }

  static void collect(DataNode& node, std::vector<DataNode*>& nodes) {
    nodes.push_back(&node);
    for (DataNode& detail : node.details) collect(detail, nodes);
  }

  // --- placing --------------------------------------------------------------------------

  void placeAt(PreparedBand& prepared, double x, double y) {
    // Item coordinates are relative to the band. Adding the margins and the given offset makes
    // them page-absolute, then the items are moved out of prepared.
    for (Placed& item : prepared.items) {
      item.view.left += marginLeft() + x;
      item.view.top += marginTop() + y;
      checkInside(item.view);
      out().items.push_back(std::move(item));
    }
  }

  // An object past the paper's edge is cut off by the printer: say so rather than lose it.
  void checkInside(const View& v) {
    // Min and max of both edges cope with a negative width or height: left 10 with width -20 spans
    // -10 to 10 and is flagged. The epsilon and the half pixel absorb rounding, and the bottom is
    // not checked on endless pages.
    const double left = std::min(v.left, v.left + v.width), right = std::max(v.left, v.left + v.width);
    const double top = std::min(v.top, v.top + v.height), bottom = std::max(v.top, v.top + v.height);
    const bool outside = left < -kEpsilon || top < -kEpsilon || right > page_.paperWidth * kPxPerMm + 0.5 ||
                         (!page_.endlessHeight && bottom > page_.paperHeight * kPxPerMm + 0.5);
    if (outside) run_.warn(v.name + " is printed outside its page " + page_.name);
  }

  // True when the band printed. Its child bands follow it (or stand in for it when it is
  // hidden and says so); a keep-together it starts lasts to the end of the chain.
  bool showBand(Band* band, bool allowBreak = true) {
    if (!band) return false;
    run_.meter().checkTime();
    const ChildChain chain = childChain(page_, *band);
    bool printed = false;
    std::size_t shown = 0;
    // A chain member that does not print stops the chain unless it has PrintChildIfInvisible. Only
    // the first band can be barred from breaking the page; its children always may break it.
    for (; shown < chain.bands.size(); ++shown) {
      const bool visible = showOne(chain.bands[shown], shown == 0 ? allowBreak : true);
      if (shown == 0) printed = visible;
      if (!visible && !chain.bands[shown]->printChildIfInvisible) break;
    }
    // The chain's problem is reported only when every member was reached.
    if (shown == chain.bands.size() && !chain.problem.empty()) run_.warn(chain.problem);
    for (auto it = chain.bands.rbegin(); it != chain.bands.rend(); ++it) endKeep(*it);
    return printed;
  }

  bool showOne(Band* band, bool allowBreak) {
    // StartNewPage breaks only when breaking is allowed, outside page bands, and once something
    // already sits below the body top, so a band already at the top never leaves an empty page
    // behind.
    if (band->startNewPage && allowBreak && !inPageBands_ && curY_ > top_ + kEpsilon) breakPage();
    run_.freeSpace = freeSpace();
    PreparedBand prepared = prepareBand(*band, run_);
    if (!prepared.visible) return false;
    if (band->keepChild && !band->child.empty()) startKeep(band);
    const bool fits = inPageBands_ || prepared.height <= freeSpace() + kEpsilon;
    // A band that does not fit splits only if it allows splitting and no keep-together is open.
    // Otherwise it moves whole to a new page, or is placed anyway with a warning when it already
    // starts at the body top.
    if (!fits && band->allowSplit && !keep_.active) {
      splitAcrossPages(*band, prepared);
    } else {
      if (!fits && curY_ > top_ + kEpsilon) breakPage();
      if (!inPageBands_ && prepared.height > freeSpace() + kEpsilon)
        run_.warn(band->name + " is taller than its page and cannot split (AllowSplit off, or kept together): it runs past "
                  "the page's end");
      placeAt(prepared, band->left, curY_);
      curY_ += prepared.height;
    }
    return true;
  }

  // AllowSplit: the band fills the room left on each page and goes on under the next page's
  // headers. A page that takes nothing of it (an object taller than the page) ends the split.
  void splitAcrossPages(Band& band, PreparedBand& prepared) {
    // Each pass cuts off what fits in the room left, places it and breaks the page; the remainder
    // goes on at the new page's cursor, below its headers.
    while (prepared.height > freeSpace() + kEpsilon) {
      const bool freshPage = curY_ <= top_ + kEpsilon;
      PreparedBand head = takeAbove(prepared, freeSpace(), run_.text());
      // An empty head on a fresh page means nothing would ever fit, so the loop stops instead of
      // breaking pages forever.
      if (head.items.empty() && freshPage) {
        run_.warn(band.name + " holds an object taller than its page: it runs past the page's end");
        break;
      }
      placeAt(head, band.left, curY_);
      curY_ += head.height;
      breakPage();
    }
    placeAt(prepared, band.left, curY_);
    curY_ += prepared.height;
  }

  Keep mark(const Band* owner) { return {true, pageIndex_, out().items.size(), curY_, owner}; }
  void startKeep(const Band* owner) {
    // Only the outermost block is tracked: a nested startKeep does nothing, and the inner owner's
    // endKeep leaves the outer block open.
    if (!keep_.active) keep_ = mark(owner);
  }
  void endKeep(const Band* owner) {
    if (keep_.active && keep_.owner == owner) keep_.active = false;
  }

  // A new page; what a keep-together block already placed moves along with it.
  void breakPage() {
    // A block that began at the body top is not moved, since a new page would give it no more
    // room; the page breaks plainly instead.
    if (keep_.active && keep_.page == pageIndex_ && keep_.y > top_ + kEpsilon) {
      std::vector<Placed> moved(std::make_move_iterator(out().items.begin() + static_cast<long>(keep_.item)),
                                std::make_move_iterator(out().items.end()));
      out().items.resize(keep_.item);
      const double height = curY_ - keep_.y;
      endPage(false);
      newPage();
      // dy shifts the moved items from the old block start to the new body top, and curY_ then
      // advances by the block's height. A block at 400 with height 120 and a new top of 60 gives
      // dy -340 and curY_ 180. keep_ is re-marked before the pushes, so it still covers the items
      // if another break follows.
      const double dy = curY_ - keep_.y;
      keep_ = mark(keep_.owner);
      for (Placed& item : moved) {
        item.view.top += dy;
        out().items.push_back(std::move(item));
      }
      curY_ += height;
      return;
    }
    endPage(false);
    newPage();
  }

  void newPage() {
    run_.meter().checkPages(document_.pages.size() + 1);
    document_.pages.push_back({page_.paperWidth, page_.paperHeight, {}});
    pageIndex_ = document_.pages.size() - 1;
    ++run_.physicalPage;
    ++run_.logicalPage;
    ++pagesRun_;
    curY_ = 0;
    inPageBands_ = true;
    // Measured on every new page, since a stretched footer's height can change from page to page.
    footerHeight_ = measureFooter();
    // An overlay that is not on top goes in before any band of the page; one printed on top is
    // added in endPage instead.
    if (tree_.overlay && !tree_.overlay->printOnTop) overlay();
    const bool first = firstOfTemplate_;
    // On the template's first page the title goes before or after the page header according to
    // TitleBeforeHeader, and the page header appears there only with PrintOnFirstPage.
    if (first && page_.titleBeforeHeader) showBand(tree_.title);
    if (tree_.pageHeader && (!first || tree_.pageHeader->printOnFirstPage)) showBand(tree_.pageHeader);
    if (first && !page_.titleBeforeHeader) showBand(tree_.title);
    for (Band* header : reprint_) showBand(header);
    showBand(tree_.columnHeader);
    if (first) pageViews();
    inPageBands_ = false;
    top_ = curY_;
    firstOfTemplate_ = false;
  }

  // The previous template page's last sheet goes on with this page's bands when it is the
  // same paper; otherwise this page starts a sheet of its own.
  bool canContinuePrevious() {
    if (document_.pages.empty()) return false;
    const OutputPage& previous = document_.pages.back();
    // Widths must match within 0.01 mm and both pages must be endless or both fixed; heights are
    // compared only for fixed pages.
    const bool same = std::abs(previous.widthMm - page_.paperWidth) < 0.01 && previous.endless == page_.endlessHeight &&
                      (page_.endlessHeight || std::abs(previous.heightMm - page_.paperHeight) < 0.01);
    if (!same)
      run_.warn(page_.name + ": PrintOnPreviousPage needs the previous page's paper; it starts a sheet of its own");
    return same;
  }

  // No page header or overlay of this page: the sheet has the previous page's. Its footer
  // stays where it is and bounds the room.
  void continuePrevious() {
    pageIndex_ = document_.pages.size() - 1;
    onPrevious_ = true;
    ++pagesRun_;
    // The cursor resumes where the previous body ended, converted back from page coordinates by
    // subtracting the top margin.
    curY_ = out().bodyEnd - marginTop();
    // Everything below the previous sheet's footer top is reserved, so the body stops where that
    // footer already sits.
    footerHeight_ = page_.endlessHeight ? 0 : std::max(0.0, marginTop() + pageHeight_ - out().footerTop);
    inPageBands_ = true;
    showBand(tree_.title);
    showBand(tree_.columnHeader);
    pageViews();
    inPageBands_ = false;
    top_ = curY_;
    firstOfTemplate_ = false;
  }

  // Objects on the page outside any band: once, below the page headers (FR's null band).
  void pageViews() {
    PreparedBand prepared;
    for (View& view : page_.views) {
      run_.fire(view.events.beforePrint);
      if (!view.visible) continue;
      Placed placed{view, {}, {}, {}, {}};
      if (resolveContent(placed, view, run_) && view.printable) prepared.items.push_back(std::move(placed));
    }
    placeAt(prepared, 0, curY_);
  }

  void overlay() {
    PreparedBand prepared = prepareBand(*tree_.overlay, run_);
    if (prepared.visible) placeAt(prepared, tree_.overlay->left, 0);
  }

  // A stretched footer is as tall as its content makes it; the body must stop above that.
  double measureFooter() {
    Band* footer = tree_.pageFooter;
    if (!footer || !footer->visible) return 0;
    // Only a stretched footer is prepared for measuring, and its design height is the minimum it
    // gets.
    if (!footer->stretched) return footer->height;
    const PreparedBand prepared = prepareBand(*footer, run_);
    return prepared.visible ? std::max(footer->height, prepared.height) : 0;
  }

  bool footerPrints(bool last) const {
    const Band* f = tree_.pageFooter;
    const bool first = pagesRun_ == 1;
    // On a template that ran a single page, PrintOnSinglePage wins. Otherwise the first page needs
    // PrintOnFirstPage and the last page needs PrintOnLastPage.
    if (first && last && f->printOnSinglePage) return true;
    if (first && !f->printOnFirstPage) return false;
    return !(last && !f->printOnLastPage);
  }

  void endPage(bool last) {
    inPageBands_ = true;
    if (tree_.columnFooter) showBand(tree_.columnFooter);
    // bodyEnd and footerTop are kept in page coordinates, so a later template page can continue
    // this sheet.
    out().bodyEnd = marginTop() + curY_;
    out().footerTop = marginTop() + pageHeight_ - reservedBottom();
    out().endless = page_.endlessHeight;
    // A continued sheet already has the previous template's footer and overlay, so none are added
    // here; an endless sheet just grows to fit the new content.
    if (onPrevious_) {
      onPrevious_ = false;
      inPageBands_ = false;
      if (page_.endlessHeight) out().heightMm = curY_ / kPxPerMm + page_.topMargin + page_.bottomMargin;
      return;
    }
    if (tree_.pageFooter && footerPrints(last)) {
      PreparedBand footer = prepareBand(*tree_.pageFooter, run_);
      if (footer.visible) {
        // On a fixed page the footer sits flush with the bottom of the printable area; on an
        // endless page it goes right under the content.
        const double y = page_.endlessHeight ? curY_ : pageHeight_ - footer.height;
        placeAt(footer, tree_.pageFooter->left, y);
        if (page_.endlessHeight) curY_ += footer.height;
      }
    }
    if (tree_.pageFooter) run_.aggregates.reset(tree_.pageFooter);
    if (tree_.columnFooter) run_.aggregates.reset(tree_.columnFooter);
    if (tree_.overlay && tree_.overlay->printOnTop) overlay();
    if (page_.endlessHeight) {  // the footer ends the content: what follows goes under it
      out().bodyEnd = marginTop() + curY_;
      out().heightMm = curY_ / kPxPerMm + page_.topMargin + page_.bottomMargin;
    }
    inPageBands_ = false;
  }

  void summary() {
    Band* band = tree_.summary;
    if (!band) return;
    // PrintAtBottom puts the summary just above the reserved bottom, breaking first if it does not
    // fit. Endless pages have no bottom, so there it flows like any band.
    if (!band->printAtBottom || page_.endlessHeight) {
      showBand(band);
    } else {
      PreparedBand prepared = prepareBand(*band, run_);
      if (prepared.visible) {
        if (prepared.height > freeSpace() + kEpsilon) breakPage();
        curY_ = pageHeight_ - reservedBottom() - prepared.height;
        placeAt(prepared, band->left, curY_);
        curY_ += prepared.height;
      }
    }
    run_.aggregates.reset(band);
  }

  // --- data bands -----------------------------------------------------------------------

  struct Source {
    Cursor* cursor = nullptr;
    std::size_t rows = 0;
  };

  Source source(const Band& band) {
    Source s;
    s.cursor = run_.dataset(band.dataSet);
    // A negative RowCount means no rows. With a data set, a positive RowCount caps the size: 50
    // records with RowCount 10 give 10 rows.
    s.rows = s.cursor ? s.cursor->size() : static_cast<std::size_t>(std::max(0, band.rowCount));
    if (s.cursor && band.rowCount > 0) s.rows = std::min(s.rows, static_cast<std::size_t>(band.rowCount));
    run_.meter().checkRows(s.rows, band.name);
    return s;
  }

  std::string groupValue(const GroupNode& group) {
    return run_.evaluateCondition(group.header->condition, group.header->name).toText(run_.locale());
  }

  void openGroups(DataNode& node, std::size_t from, std::vector<std::string>& values, bool firstRow) {
    for (std::size_t g = from; g < node.groups.size(); ++g) {
      values[g] = groupValue(node.groups[g]);
      Band* header = node.groups[g].header;
      if (header->keepTogether) startKeep(header);
      // On the first row the outermost header may not force StartNewPage, because the data band
      // just began there; deeper headers and later groups may.
      showBand(header, !(firstRow && g == 0));
      if (header->reprintOnNewPage) reprint_.push_back(header);
      // Each opened group restarts the band's count of lines within the group, leaving the running
      // count untouched.
      run_.lines.back().first = 0;
    }
  }

  void closeGroups(DataNode& node, std::size_t from, const std::vector<std::size_t>& rowsInGroup) {
    // Groups close innermost first, down to the level given, and each one drops its header from
    // the reprint list.
    for (std::size_t g = node.groups.size(); g-- > from;) {
      GroupNode& group = node.groups[g];
      std::erase(reprint_, group.header);
      // HideIfSingleDataRecord skips the footer when the group held exactly one row.
      if (group.footer && !(group.footer->hideIfSingleDataRecord && rowsInGroup[g] == 1)) {
        showBand(group.footer);
        run_.aggregates.reset(group.footer);
      }
      endKeep(group.header);
    }
  }

  bool detailsEmpty(const DataNode& node) {
    // A node without detail bands never counts as having empty details.
    return !node.details.empty() &&
           std::none_of(node.details.begin(), node.details.end(), [&](const DataNode& d) { return hasRows(d); });
  }

  void runData(DataNode& node) {
    Band& band = *node.band;
    Source src = source(band);
    if (src.rows == 0) return;
    // Pushes a new line counter for this band: the count within the group starts at 0, and the
    // running count carries on from this band's last run.
    run_.lines.emplace_back(0, lineNumbers_[&band]);
    std::vector<std::string> values(node.groups.size());
    std::vector<std::size_t> rowsInGroup(node.groups.size(), 0);
    bool first = true;
    std::size_t previous = 0;
    for (std::size_t row = 0; row < src.rows; ++row) {
      run_.meter().checkTime();
      if (src.cursor) src.cursor->row = row;
      // Skipped rows print nothing, not even the data header, so a band whose every row is
      // filtered out leaves no trace.
      if (!band.filter.empty() && !run_.evaluateCondition(band.filter, band.name + " filter").toBool()) continue;
      if (!band.printIfDetailEmpty && detailsEmpty(node)) continue;
      if (first) {
        if (node.header) {
          // KeepHeader keeps the header together with the first row; printRow ends that block once
          // the row has printed.
          if (band.keepHeader) startKeep(node.header);
          showBand(node.header, false);
          if (node.header->reprintOnNewPage) reprint_.push_back(node.header);
        }
        openGroups(node, 0, values, true);
      } else {
        changeGroups(node, src, row, previous, values, rowsInGroup);
      }
      for (std::size_t& n : rowsInGroup) ++n;
      printRow(node, first);
      previous = row;
      first = false;
    }
    if (!first) {
      // The cursor returns to the last processed row, so footers evaluate against it rather than a
      // later row that was filtered out.
      if (src.cursor) src.cursor->row = previous;
      finishColumns();
      // KeepFooter: the last row goes along when the footer moves to a new page.
      if (band.keepFooter && node.footer && !keep_.active && rowMark_.page == pageIndex_) {
        keep_ = rowMark_;
        keep_.owner = node.footer;
      }
      closeGroups(node, 0, rowsInGroup);
      if (node.header) std::erase(reprint_, node.header);
      if (node.footer && !band.footerAfterEach) {
        showBand(node.footer);
        run_.aggregates.reset(node.footer);
      }
      if (node.footer) endKeep(node.footer);
    }
    // The running count is saved for the next run of this band under another master row.
    lineNumbers_[&band] = run_.lines.back().second;
    run_.lines.pop_back();
  }

  // Footers of the groups that changed, printed on the previous row, then the new headers.
  void changeGroups(DataNode& node, Source& src, std::size_t row, std::size_t previous,
                    std::vector<std::string>& values, std::vector<std::size_t>& rowsInGroup) {
    std::size_t changed = node.groups.size();
    // The outermost group whose value changed decides the level: it and every group inside it
    // close and reopen.
    for (std::size_t g = 0; g < node.groups.size(); ++g)
      if (groupValue(node.groups[g]) != values[g]) {
        changed = g;
        break;
      }
    if (changed == node.groups.size()) return;
    // Footers print with the cursor on the previous row, which is the last row of the closing
    // groups; then the cursor returns for the new headers.
    if (src.cursor) src.cursor->row = previous;
    finishColumns();
    closeGroups(node, changed, rowsInGroup);
    if (src.cursor) src.cursor->row = row;
    std::fill(rowsInGroup.begin() + static_cast<long>(changed), rowsInGroup.end(), 0);
    openGroups(node, changed, values, false);
  }

  void printRow(DataNode& node, bool first) {
    Band& band = *node.band;
    ++run_.lines.back().first;
    ++run_.lines.back().second;
    // Marked before anything of the row prints, so KeepFooter can pull the whole row onto the
    // footer's page.
    rowMark_ = mark(&band);
    if (band.keepTogether) startKeep(&band);
    // The first row may not break the page, so it stays with the data header just printed.
    const bool printed = band.columns > 1 ? printInColumns(band, first) : showBand(&band, !first);
    if (first && node.header) endKeep(node.header);
    // Aggregates see every row that got this far, told whether it actually printed.
    run_.aggregates.accumulate(&band, printed, run_, run_.log());
    for (DataNode& detail : node.details) runData(detail);
    if (band.footerAfterEach && node.footer) {
      showBand(node.footer);
      run_.aggregates.reset(node.footer);
    }
    endKeep(&band);
  }

  // Labels: rows fill the columns left to right; a row of labels is as tall as its tallest.
  bool printInColumns(Band& band, bool first) {
    run_.freeSpace = freeSpace();
    PreparedBand prepared = prepareBand(band, run_);
    if (!prepared.visible) return false;
    // A new label row starts at column 0. It breaks the page if this label does not fit or
    // StartNewPage asks for it, but never while at the body top.
    if (column_ == 0) {
      if (prepared.height > freeSpace() + kEpsilon && curY_ > top_ + kEpsilon) breakPage();
      else if (band.startNewPage && !first && curY_ > top_ + kEpsilon) breakPage();
      rowTop_ = curY_;
      rowHeight_ = 0;
    }
    // Column width is ColumnWidth when positive, else the band width shared out. Width 600, 3
    // columns and gap 10 give x offsets 0, 210 and 420.
    const double width = band.columnWidth > 0 ? band.columnWidth : band.width / band.columns;
    placeAt(prepared, band.left + column_ * (width + band.columnGap), rowTop_);
    rowHeight_ = std::max(rowHeight_, prepared.height);
    // The cursor sits below the tallest label of the row so far, and rowTop_ keeps later labels
    // aligned with the first.
    curY_ = rowTop_ + rowHeight_;
    if (++column_ == band.columns) column_ = 0;
    return true;
  }

  // The next band row starts again in the first column; curY_ already lies below the last label
  // row.
  void finishColumns() { column_ = 0; }
};

}  // namespace

void runPage(Page& page, RunContext& run, Document& document) { PageRunner(page, run, document).run(); }

}  // namespace report
