/*
 * Runs poppler's command-line tools through a shell pipe and turns their output into what tests
 * check: page text, word positions and page sizes of a printed PDF. PdfProbe holds only the PDF
 * path; each text call reruns pdftotext, while words() parses the -bbox output once and caches it
 * for find() and later calls. Scratch gives each test its own temporary folder, and printXml
 * writes the template there and prints to out.pdf in it, the file a PdfProbe then reads. A tool
 * that cannot start or exits nonzero fails the current test but still hands back what it printed.
 */
#include "pdf_probe.h"

#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>

namespace report::test {

// Reads the command's standard output in 4096-byte chunks until fread returns 0; if popen fails
// the test is marked failed and an empty string comes back.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // pclose returns the wait status, so any nonzero exit is reported, yet the output read so far is
  // still returned.
  const int status = pclose(pipe);
  if (status != 0) ADD_FAILURE() << command << " exited with " << status;
  return out;
}

namespace {
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
}  // namespace

std::string PdfProbe::text(int page) const {
  // Page 0 adds no range, so every page is extracted; page 3 gives " -f 3 -l 3". The trailing "-"
  // sends the text to stdout.
  const std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return run("pdftotext -layout -enc UTF-8" + range + " " + quoted(pdf_) + " -");
}

std::string PdfProbe::rawText() const { return run("pdftotext -raw -enc UTF-8 " + quoted(pdf_) + " -"); }

const std::vector<Word>& PdfProbe::words() const {
  // The flag is set before parsing, so every later call returns the same cached vector, even an
  // empty one.
  if (wordsRead_) return words_;
  wordsRead_ = true;
  std::vector<Word>& words = words_;
  const std::string html = run("pdftotext -bbox -enc UTF-8 " + quoted(pdf_) + " -");
  int page = 0;
  static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
  std::size_t at = 0;
  // Takes whichever of the next page tag or word tag comes first; each page tag met before a word
  // bumps the counter, so first-page words get 1.
  for (;;) {
    const std::size_t nextPage = html.find("<page ", at);
    const std::size_t nextWord = html.find("<word ", at);
    if (nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && nextPage < nextWord) {
      ++page;
      at = nextPage + 1;
      continue;
    }
    // 7 is the length of "</word>", so the piece runs from the opening tag through the closing
    // one.
    const std::size_t end = html.find("</word>", nextWord) + 7;
    std::smatch m;
    const std::string piece = html.substr(nextWord, end - nextWord);
    // A word tag that doesn't match the pattern is skipped, but parsing still moves past it.
    if (std::regex_match(piece, m, word)) {
      std::string text = m[3];
      for (auto [entity, plain] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
        for (std::size_t p = text.find(entity); p != std::string::npos; p = text.find(entity))
          text.replace(p, std::string(entity).size(), plain);
      words.push_back({text, page, std::stod(m[1]), std::stod(m[2])});
    }
    at = end;
  }
  return words;
}

std::vector<PageSize> PdfProbe::pages() const {
  // Asking for pages 1 to 9999 makes pdfinfo print one size line per page; the regex keeps width
  // and height in page order.
  const std::string info = run("pdfinfo -f 1 -l 9999 " + quoted(pdf_));
  std::vector<PageSize> sizes;
  static const std::regex size(R"(Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+) pts)");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
    sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  return sizes;
}

// Returns the first exact match in document order; page 0 means any page. The pointer points into
// the cache, so it lives as long as this probe.
const Word* PdfProbe::find(const std::string& text, int page) const {
  for (const Word& w : words())
    if (w.text == text && (page == 0 || w.page == page)) return &w;
  return nullptr;
}

Scratch::Scratch() {
  std::random_device random;
  // A random number in the name keeps tests running at once from sharing a folder.
  folder_ = std::filesystem::temp_directory_path() / ("vq-report-" + std::to_string(random()));
  std::filesystem::create_directories(folder_);
}

Scratch::~Scratch() {
  if (std::getenv("VQ_KEEP_REPORTS")) {  // to look at the PDFs by eye
    std::cerr << "kept " << folder_.string() << '\n';
    return;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path Scratch::write(const std::string& name, const std::string& content) const {
  const auto p = folder_ / name;
  // Binary mode writes the bytes unchanged; the file's folder must already exist.
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

PrintResult printXml(const Scratch& scratch, const std::string& xml, PrintRequest request) {
  request.templatePath = scratch.write("template.fr3", xml);
  request.outputPath = scratch.path("out.pdf");
  // A fixed time when the caller gives none, so printed dates match on every run.
  if (!request.now) request.now = DateTime::fromParts(2024, 3, 9, 14, 5, 7);
  return print(request);
}

}  // namespace report::test
