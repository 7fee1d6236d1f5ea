// report/band_tree.h — how the bands of a page link up, decided by their design position
// (`Top`): group headers to the data band below them, footers to their headers, headers and
// footers to their data band, details under their master; the singleton bands by class.
#pragma once
#include <string>
#include <vector>

#include "report/log.h"
#include "report/model.h"

namespace report {

struct GroupNode {
  Band* header = nullptr;
  Band* footer = nullptr;
};

struct DataNode {
  Band* band = nullptr;
  Band* header = nullptr;
  Band* footer = nullptr;
  std::vector<GroupNode> groups;  // outer to inner
  std::vector<DataNode> details;
};

struct BandTree {
  Band* title = nullptr;
  Band* summary = nullptr;
  Band* pageHeader = nullptr;
  Band* pageFooter = nullptr;
  Band* columnHeader = nullptr;
  Band* columnFooter = nullptr;
  Band* overlay = nullptr;
  std::vector<DataNode> masters;
};

// `hasSource` tells whether a data band can get rows (a dataset or RowCount); others drop out.
template <class HasSource>
BandTree buildBandTree(Page& page, Log& log, HasSource hasSource);

namespace detail {
BandTree buildBandTree(Page& page, Log& log, const std::vector<bool>& hasSource);
}

template <class HasSource>
BandTree buildBandTree(Page& page, Log& log, HasSource hasSource) {
  std::vector<bool> sources;
  for (const Band& band : page.bands) sources.push_back(hasSource(band));
  return detail::buildBandTree(page, log, sources);
}

// The band named `name` on the page (Child chains), or nullptr.
Band* findBand(Page& page, const std::string& name);

// A band and the child bands it pulls in, in order. The chain stops at a name that is not a
// child band or that comes back to a band already in it; `problem` then says which.
struct ChildChain {
  std::vector<Band*> bands;
  std::string problem;
};
ChildChain childChain(Page& page, Band& head);

}  // namespace report
