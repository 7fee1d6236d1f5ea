/*
 * Builds the sorted city list once from the embedded municipality CSV, turning each line into
 * "MUNICIPIO - Departamento" with accented letters replaced through kPlain.
 */
#include "common/city_list.h"

#include <algorithm>
#include <sstream>

#include "common/text_case.h"

namespace common {

extern const std::string_view kMunicipalitiesCsv;  // data/municipios_colombia.csv

namespace {

// The accented letters of the list, in UTF-8, and what they become.
constexpr std::pair<std::string_view, std::string_view> kPlain[] = {
    {"Á", "A"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"}, {"Ñ", "N"}, {"Ü", "?"},
    {"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}, {"ñ", "n"}, {"ü", "?"}};

std::string plain(std::string_view text) {
  return mapLetters(text, kPlain, [](std::string& out, char c) { out += c; });
}

std::string department(std::string_view upper) {
  std::string name = plain(upper);
  // The capital's department is spelled out directly instead of being title-cased word by word.
  if (name == "BOGOTA, D.C.") return "Bogota D. C.";
  std::string out;
  std::istringstream words(name);
  for (std::string word; words >> word;) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    // Each word is lower-cased, then capitalized unless it is "de", "del" or "y": "VALLE DEL
    // CAUCA" becomes "Valle del Cauca". The joined result is then cut to 50 bytes.
    if (word != "de" && word != "del" && word != "y") word[0] = static_cast<char>(std::toupper(word[0]));
    out += (out.empty() ? "" : " ") + word;
  }
  return out.substr(0, 50);
}

// One CSV line: code,municipality,department, fields possibly in double quotes.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : line) {
    // A double quote toggles quoting and is itself dropped, so commas inside quotes stay in the
    // field; a '\r' from CRLF line ends is discarded.
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

std::vector<std::string> build() {
  std::vector<std::string> cities;
  std::istringstream lines{std::string(kMunicipalitiesCsv)};
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    auto f = fields(line);
    // Lines that do not split into exactly three fields are skipped, and the list is then sorted
    // by byte value.
    if (f.size() == 3) cities.push_back(plain(f[1]) + " - " + department(f[2]));
  }
  std::sort(cities.begin(), cities.end());
  return cities;
}

}  // namespace

const std::vector<std::string>& cityList() {
  static const std::vector<std::string> cities = build();
  return cities;
}

}  // namespace common
