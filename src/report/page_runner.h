// report/page_runner.h — runs one template page into output pages: page header and footer,
// title and summary, data bands with their headers, footers, groups and details, page breaks,
// keep-together, label columns, overlays and endless (receipt) pages.
#pragma once
#include "report/band_tree.h"
#include "report/document.h"
#include "report/run_context.h"

namespace report {

void runPage(Page& page, RunContext& run, Document& document);

}  // namespace report
