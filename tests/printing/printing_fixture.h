// printing/printing_fixture.h — the document editor's account (editor_fixture.h) with the
// report viewer at hand: the PDF it shows, read back with poppler's tools.
#pragma once
#include <filesystem>
#include <string>

#include "documents/editor_fixture.h"
#include "printing/TReportForm.h"
#include "report/pdf_probe.h"
#include "ui/frames.h"

class PrintingTest : public EditorTest {
 protected:
  static const TReportForm& viewer(ui::test::TestSession& s) {
    auto* form = s.session().find<TReportForm>();
    if (!form) throw std::logic_error("no report viewer");
    return *form;
  }
  static std::filesystem::path pdf(ui::test::TestSession& s) { return viewer(s).entrada().archivo; }
  static std::string url(ui::test::TestSession& s) { return viewer(s).urlPdf.url(); }
  static std::string text(ui::test::TestSession& s) { return report::test::PdfProbe(pdf(s)).text(); }

  // An invoice of `count` lines of one unit each, alternating two products.
  ui::test::FormDriver invoice(ui::test::TestSession& s, int count) {
    auto f = createInvoice(s);
    for (int i = 0; i < count; ++i) line(f, i % 2 ? "P3" : "P1", "1");
    return f;
  }
};
