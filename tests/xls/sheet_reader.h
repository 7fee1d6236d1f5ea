// xls/sheet_reader.h — a spreadsheet file as another program reads it: Debian's xlrd for the
// old worksheet format, openpyxl for .xlsx, run by /usr/bin/python3.
//
//   nlohmann::json sheet = vq::test::readXls(file);    // {"codepage": 1252, "rows": [[...], ...]}
//   sheet["rows"][1][0]                                 // a text cell is a string, a number a number
//   nlohmann::json book = vq::test::readXlsx(file);
//   book["rows"][1][2]["v"], ["k"] ("str", "int", "float", "datetime", "time"), ["f"] its number
//   format, ["b"] bold; book["freeze"] the frozen panes' corner ("A2").
#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace vq::test {

nlohmann::json readXls(const std::filesystem::path& file);
nlohmann::json readXlsx(const std::filesystem::path& file);
// The file's bytes.
std::string fileBytes(const std::filesystem::path& file);

}  // namespace vq::test
