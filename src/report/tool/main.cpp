// velquor-report — fills a template from a company database and writes the PDF.
//
//   VQ_DB_PASSWORD=... velquor-report --template "Factura de Venta.fr3" --output f.pdf
//       --host 127.0.0.1:3306 --user velquor --database empresa_900123
//       --var Empresa="Panadería Sol" --var Numero=12 --date Desde=2024-03-01
//
// The password comes from VQ_DB_PASSWORD, never from the command line (other users can read
// a process's arguments). Warnings go to stderr; the exit status is 1 when no PDF was written.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "db/connection.h"
#include "db/error.h"
#include "report/db_source.h"
#include "report/engine.h"

namespace {

// Printed after any argument error, before exiting with status 2.
const char* const kUsage =
    "usage: velquor-report --template FILE --output FILE.pdf [--var NAME=TEXT] [--number NAME=N]\n"
    "                      [--date NAME=YYYY-MM-DD] [--host HOST[:PORT]] [--user USER] [--database NAME]\n"
    "  the database password is read from the environment variable VQ_DB_PASSWORD\n";

// useDatabase turns on with any of --host, --user or --database; without it, the request gets no
// query runner.
struct Options {
  report::PrintRequest request;
  db::Settings database;
  bool useDatabase = false;
};

// Splits at the first '=', so "A=b=c" gives name A and value "b=c". An empty name is refused; an
// empty value is not.
std::pair<std::string, std::string> nameValue(const std::string& argument, const std::string& option) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) throw std::invalid_argument(option + " needs NAME=VALUE");
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Only the month and day ranges are checked here, and text after the day is not read.
report::Value dateValue(const std::string& text) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || month < 1 || month > 12 || day < 1 || day > 31)
    throw std::invalid_argument("'" + text + "' is not a date YYYY-MM-DD");
  return report::DateTime::fromDate(year, month, day);
}

// The whole text must be a number. Whole values written without '.' become int64, so "12" and
// "1e3" are integers 12 and 1000, while "12.0" stays a double.
report::Value numberValue(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end) throw std::invalid_argument("'" + text + "' is not a number");
  if (number == static_cast<double>(static_cast<std::int64_t>(number)) && text.find('.') == std::string::npos)
    return static_cast<std::int64_t>(number);
  return number;
}

// Every option takes the next argument as its value, so options are read in pairs and a final
// option without a value is an error. Path options keep the last value given; --var, --number and
// --date append in order.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--template") o.request.templatePath = value;
    else if (option == "--output") o.request.outputPath = value;
    else if (option == "--var") o.request.variables.emplace_back(nameValue(value, option));
    else if (option == "--number") {
      auto [name, text] = nameValue(value, option);
      o.request.variables.emplace_back(name, numberValue(text));
    } else if (option == "--date") {
      auto [name, text] = nameValue(value, option);
      o.request.variables.emplace_back(name, dateValue(text));
    } else if (option == "--host") db::setAddress(o.database, value), o.useDatabase = true;
    else if (option == "--user") o.database.user = value, o.useDatabase = true;
    else if (option == "--database") o.database.database = value, o.useDatabase = true;
    else throw std::invalid_argument("unknown option " + option);
  }
  if (o.request.templatePath.empty() || o.request.outputPath.empty())
    throw std::invalid_argument("--template and --output are required");
  // The password is read after the loop and only when the variable is set; otherwise the settings
  // keep their default.
  if (const char* password = std::getenv("VQ_DB_PASSWORD")) o.database.password = password;
  return o;
}

}  // namespace

// The exit status is 2 for bad arguments, 1 when the database cannot be reached or printing fails,
// and 0 when the PDF was written.
int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "velquor-report: " << e.what() << "\n" << kUsage;
    return 2;
  }
  // Declared in main's scope, so the connection stays alive until print has finished.
  std::unique_ptr<db::Connection> connection;
  try {
    if (options.useDatabase) {
      connection = std::make_unique<db::Connection>(options.database);
      options.request.runQuery = report::queryRunner(*connection);
    }
  } catch (const db::Error& e) {
    std::cerr << "velquor-report: cannot connect to the database: " << e.what() << "\n";
    return 1;
  }
  const report::PrintResult result = report::print(options.request);
  // Warnings are printed before the result is checked, so they appear even when printing failed.
  for (const std::string& warning : result.warnings) std::cerr << "warning: " << warning << "\n";
  if (!result.ok) {
    std::cerr << "velquor-report: " << result.error << "\n";
    return 1;
  }
  // The summary also goes to stderr; nothing is written to stdout.
  std::cerr << "velquor-report: " << result.pages << " pages written to " << options.request.outputPath.string() << "\n";
  return 0;
}
