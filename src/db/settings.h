// db/settings.h — where a connection goes.
#pragma once
#include <string>
#include <string_view>

namespace db {

struct Settings {
  std::string host = "localhost";
  unsigned port = 3306;
  std::string user;
  std::string password;
  std::string database;  // empty: no default database
};

// "host" or "host:port" (a bare host means 3306); throws db::Error on a bad port.
void setAddress(Settings& settings, std::string_view address);

}  // namespace db
