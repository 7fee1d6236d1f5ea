// velquor-demo — makes the demonstration account on the server's database, once.
//
//   velquor-demo [--start-folder DIR]
//
// The start folder is the server's (Control.ini, Reports/); it defaults to the folder of the
// program. The users' e-mails and passwords go to standard output; progress to standard error.
// Run again, it makes nothing new and gives the demo's users new passwords.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "common/site.h"
#include "db/connection.h"
#include "demo/demo_account.h"
#include "server/configuration.h"
#include "server/schema.h"
#include "server/signup.h"

namespace {

std::filesystem::path startFolder(int argc, char** argv) {
  // Without --start-folder, the server's files are looked for beside the executable, found through
  // /proc/self/exe as on Linux.
  auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A repeated --start-folder keeps the last value. A trailing --start-folder with no value
    // falls to the else branch and is rejected like any unknown argument.
    if (arg == "--start-folder" && i + 1 < argc) folder = argv[++i];
    else throw std::invalid_argument("unknown argument " + arg + " (usage: velquor-demo [--start-folder DIR])");
  }
  return folder;
}

std::shared_ptr<const common::Site> site(const std::filesystem::path& folder) {
  // The secret defaults are read from the program's own folder, not from the start folder.
  auto programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
  if (!std::filesystem::exists(folder / "Control.ini"))
    throw std::runtime_error("no Control.ini in " + folder.string() + "; ./run.sh prepares the start folder");
  auto config = server::Configuration::load(folder, server::SecretDefaults::load(programFolder));
  // This single connection runs server::ensureManager and is closed when the function returns. The
  // pool for the demo's work is built separately.
  db::Connection connection(config.mysql());
  server::ensureManager(connection);
  auto result = std::make_shared<common::Site>();
  result->startFolder = folder;
  result->pool = std::make_shared<db::Pool>(config.mysql());
  return result;
}

void printOutcome(const demo::Identity& identity, const demo::Outcome& outcome, double seconds) {
  if (outcome.created) {
    const auto& p = outcome.products;
    std::cout << "Demo account created in " << seconds << " s (database " << outcome.database << "):\n"
              << "  one company with the branches Principal and " << demo::kSecondBranch
              << ", three warehouses, " << p.products << " products (" << p.kits << " kits, "
              << p.serialUnits << " serial-numbered units, " << p.extraCodes << " alternative bar codes; "
              << "their opening stock in " << p.openingEntries.size() << " entries), " << identity.customers << " customers and " << identity.suppliers << " suppliers.\n";
  } else {
    std::cout << "The demo account exists already (database " << outcome.database
              << "); nothing new was made. Its users have new passwords:\n";
  }
  // Results go to standard output while progress and errors go to standard error, so the
  // credentials can be captured on their own.
  std::cout << "Log in at http://127.0.0.1:8050 with:\n";
  for (const demo::Credential& c : outcome.credentials)
    std::cout << "  " << c.correo << "  password: " << c.clave << "  (profile " << c.perfil << ")\n";
  std::cout << "Keep these passwords: they are stored only as hashes. Running velquor-demo again gives new ones.\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto shared = site(startFolder(argc, argv));
    // The clock starts after the site is set up, so the reported time covers only prepareDemo.
    auto start = std::chrono::steady_clock::now();
    demo::Identity identity = demo::standardIdentity();
    auto outcome = demo::prepareDemo(shared, identity,
                                     [](std::string_view step) { std::cerr << "velquor-demo: " << step << '\n'; });
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The time is rounded to tenths: 12.34 s becomes 123.4, rounds to 123 and prints as 12.3.
    printOutcome(identity, outcome, std::round(elapsed.count() * 10) / 10);
    return 0;
  } catch (const server::SignupRefused& e) {
    std::cerr << "velquor-demo: ERROR: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "velquor-demo: " << e.what() << '\n';
    return 1;
  }
}
