/*
 * Reads a spreadsheet back through an outside Python reader: run writes the chosen script beside
 * the file, runs python3 on it through a pipe, collects all the output, deletes the script and
 * parses that output as JSON. fileBytes returns a file's raw bytes for exact comparison.
 */
#include "xls/sheet_reader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vq::test {

namespace {

constexpr const char* kXls = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
rows = [[sheet.cell_value(r, c) for c in range(sheet.row_len(r))] for r in range(sheet.nrows)]
print(json.dumps({"codepage": book.codepage, "rows": rows}))
)";

// Dates and times become ISO text because JSON has no date type, while k keeps the original
// value's type name.
constexpr const char* kXlsx = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
def cell(c):
    v = c.value
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        v = v.isoformat()
    return {"v": v, "k": type(c.value).__name__, "f": c.number_format, "b": bool(c.font.b)}
rows = [[cell(c) for c in row] for row in sheet.iter_rows()]
print(json.dumps({"freeze": sheet.freeze_panes, "rows": rows}))
)";

nlohmann::json run(const char* script, const std::filesystem::path& file) {
  // For example, hoja.xls gives hoja.xls.py, in the same folder.
  auto scriptFile = std::filesystem::path(file).concat(".py");
  std::ofstream(scriptFile) << script;
  std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run python3");
  std::string out;
  char buffer[65536];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  // The script is removed before the status check, so a failed read leaves no script behind.
  std::filesystem::remove(scriptFile);
  if (status != 0) throw std::runtime_error("the reader refused " + file.filename().string());
  return nlohmann::json::parse(out);
}

}  // namespace

nlohmann::json readXls(const std::filesystem::path& file) { return run(kXls, file); }
nlohmann::json readXlsx(const std::filesystem::path& file) { return run(kXlsx, file); }

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vq::test
