// tests/report/pdf_probe.h — prints small templates and reads the PDFs back with poppler's
// command-line tools: text per page (pdftotext), word positions (-bbox), page sizes (pdfinfo).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "report/engine.h"

namespace report::test {

struct Word {
  std::string text;
  int page = 0;        // 1-based
  double x = 0, y = 0;  // top-left in points
};

struct PageSize {
  double width = 0, height = 0;  // points
};

class PdfProbe {
public:
  explicit PdfProbe(std::filesystem::path pdf) : pdf_(std::move(pdf)) {}
  std::string text(int page = 0) const;  // 0: every page; layout mode keeps columns apart
  std::string rawText() const;           // drawing order: rotated text stays in one piece
  const std::vector<Word>& words() const;
  std::vector<PageSize> pages() const;
  const Word* find(const std::string& word, int page = 0) const;

private:
  std::filesystem::path pdf_;
  mutable std::vector<Word> words_;
  mutable bool wordsRead_ = false;
};

// A scratch folder per test; removed at the end unless VQ_KEEP_REPORTS is set.
class Scratch {
public:
  Scratch();
  ~Scratch();
  std::filesystem::path write(const std::string& name, const std::string& content) const;
  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

private:
  std::filesystem::path folder_;
};

// Writes `xml` as a template, prints it with `request` (template and output paths filled in).
PrintResult printXml(const Scratch& scratch, const std::string& xml, PrintRequest request = {});

std::string run(const std::string& command);  // stdout of a shell command; fails the test on error

}  // namespace report::test
