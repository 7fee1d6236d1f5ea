// common/site.h — what every session of the process shares: the settings of Control.ini, the
// start folder, the database pool, the print limits and the sign-in throttle. Built once at start; read-only
// afterwards but for the throttle.
//
//   auto site = std::make_shared<common::Site>();
//   site->settings["vAppName"] = "Velquor";
//   site->pool = std::make_shared<db::Pool>(config.mysql());
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/sign_in_throttle.h"
#include "db/pool.h"
#include "report/budget.h"
#include "report/db_source.h"

namespace common {

inline constexpr std::string_view kGlobalDatabase = "manager";

// What one print may take, for every screen that prints.
struct PrintLimits {
  report::PrintBudget budget;
  report::TemplateQueryOptions queries;
};

struct Site {
  std::map<std::string, std::string, std::less<>> settings;  // the Control.ini values by key
  std::filesystem::path startFolder;
  std::string publicAddress;  // "http://host:port" of this server, for links in e-mails
  std::shared_ptr<db::Pool> pool;
  PrintLimits print;
  // Products one "Selección masiva" of the product lookup may add to a quotation or order.
  std::size_t maxSeleccionMasiva = 500;
  // Sign-in attempts of every session; the only part that changes after start (it locks itself).
  std::shared_ptr<SignInThrottle> signIn = std::make_shared<SignInThrottle>();

  // "" for a key that is not set.
  const std::string& setting(std::string_view key) const;
};

}  // namespace common
