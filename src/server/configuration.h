// server/configuration.h — Control.ini: the twenty settings of the server and its limits,
// read once at start.
//
//   auto config = server::Configuration::load(startFolder, server::SecretDefaults::fromEnvironment(exeDir));
//   config.value("vAppName");        // "" for every key on the run that wrote a new file
//   config.limit("vClavesSimultaneas");   // 2 unless the file says otherwise
//
// Read-only after load; shared by every session without a lock.
#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "db/settings.h"

namespace server {

struct ConfigKey {
  std::string_view name;
  std::string_view readDefault;   // used when the key is missing from an existing file
  std::string_view newFileValue;  // written into a new file
};

// The keys in the order they are read and written.
extern const std::array<ConfigKey, 20> kConfigKeys;

// Limits of the server: whole numbers, read when present, else their default (also on the run
// that writes a new file, which does not list them).
struct LimitKey {
  std::string_view name;
  long long defaultValue;
  long long minimum, maximum;
};
extern const std::array<LimitKey, 49> kLimitKeys;

inline constexpr std::string_view kBuiltInTitle =
    "Velquor NET R.U.N.O - Software integrado de gestión empresarial";

// The read defaults of the two passwords are settings, not part of the program: they come from
// Control.defaults.ini beside the program, or from VQ_DEFAULT_SMTP_PASSWORD and
// VQ_DEFAULT_MYSQL_PASSWORD, which win over the file.
struct SecretDefaults {
  std::string smtpPassword;
  std::string mysqlPassword;
  static SecretDefaults load(const std::filesystem::path& programFolder);
};

class Configuration {
public:
  // Reads startFolder/Control.ini; when it is missing, writes the new-file template and
  // returns a configuration whose every value is empty. Throws std::runtime_error when the
  // file can be neither read nor written, or a limit is not a whole number in its range.
  static Configuration load(const std::filesystem::path& startFolder, const SecretDefaults& secrets);

  const std::string& value(std::string_view key) const;  // throws on an unknown key
  long long limit(std::string_view key) const;            // a key of kLimitKeys; throws on another
  const std::filesystem::path& startFolder() const { return startFolder_; }
  bool createdNow() const { return createdNow_; }
  std::string pageTitle() const;
  std::string terminatedMessage() const;  // the "session terminated" page's text
  db::Settings mysql() const;             // vMySQL ("host" or "host:port"), vUser, vPassword

private:
  std::filesystem::path startFolder_;
  bool createdNow_ = false;
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, long long, std::less<>> limits_;
};

// The template written when Control.ini is missing: "[Parametros]" and the twenty lines. The
// SMTP password line carries its shipped default; the MySQL password line is written empty.
std::string newConfigurationFile(const SecretDefaults& secrets);

}  // namespace server
