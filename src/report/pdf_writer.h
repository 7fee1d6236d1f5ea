// report/pdf_writer.h — draws a laid-out document into a PDF with cairo: one PDF page per
// output page at the page's own size, fonts embedded, title in the metadata.
#pragma once
#include <filesystem>

#include "report/budget.h"
#include "report/document.h"
#include "report/log.h"
#include "report/text_engine.h"

namespace report {

// Throws report::Error when the file cannot be written, BudgetExceeded when time runs out.
void writePdf(const Document& document, const std::filesystem::path& path, TextEngine& text, Log& log,
              BudgetMeter& meter);

}  // namespace report
