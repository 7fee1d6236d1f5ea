/*
 * Tests how the Control.ini settings file is loaded from a folder. A first start writes a
 * template. An existing file is read the way the Windows profile functions read one, and any
 * missing key falls back to a read default, with the password defaults taken from SecretDefaults.
 * Limits are checked separately: they have defaults, and a bad value makes loading throw. Each
 * test works in its own temporary folder, which SetUp creates and TearDown removes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/configuration.h"

namespace fs = std::filesystem;

class ConfigurationTest : public testing::Test {
protected:
  // The process id and the test name make the folder unique, so tests running in separate
  // processes never share a file.
  fs::path folder = fs::temp_directory_path() /
                    ("vq-config-" + std::to_string(::getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name());
  // The password defaults are given directly (SMTP first, then MySQL), so these tests depend on
  // neither a defaults file nor the environment.
  server::SecretDefaults secrets{"smtp-default", "mysql-default"};

  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  // Binary mode keeps the line endings as given, so tests can write CRLF files unchanged.
  void write(const std::string& text) { std::ofstream(folder / "Control.ini", std::ios::binary) << text; }
  std::vector<std::string> lines() {
    std::ifstream in(folder / "Control.ini");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST_F(ConfigurationTest, FirstStartWritesTheTemplateAndRunsWithEmptySettings) {
  auto config = server::Configuration::load(folder, secrets);
  EXPECT_TRUE(config.createdNow());
  auto written = lines();
  // One section header plus one line per key.
  ASSERT_EQ(written.size(), 21u);
  EXPECT_EQ(written[0], "[Parametros]");
  EXPECT_EQ(written[1], "vAppName=Velquor Net R.U.N.O");
  EXPECT_EQ(written[5], "vSmtpPassword=smtp-default");
  EXPECT_EQ(written[14], "vTextoCrearClientes=Crea tu cuenta GRATIS aquí!");
  EXPECT_EQ(written[19], "vPassword=");
  EXPECT_EQ(written[20], "vFechaCorteInventario=");
  // Template keys appear in kConfigKeys order starting on the second line, and on this first start
  // every value reads empty.
  for (std::size_t i = 0; i < server::kConfigKeys.size(); ++i) {
    EXPECT_TRUE(written[i + 1].starts_with(std::string(server::kConfigKeys[i].name) + "="));
    EXPECT_EQ(config.value(server::kConfigKeys[i].name), "");
  }
  // Only the file's owner may read or write it.
  EXPECT_EQ(fs::status(folder / "Control.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // While the application name is still empty, the title and the end-of-session text fall back to
  // built-in text. On the second load, the name read from the template is used.
  EXPECT_EQ(config.pageTitle(), "Velquor NET R.U.N.O - Software integrado de gestión empresarial");
  EXPECT_EQ(config.terminatedMessage(), "Su sesión ha terminado. Gracias por usar");

  auto second = server::Configuration::load(folder, secrets);
  EXPECT_FALSE(second.createdNow());
  EXPECT_EQ(second.pageTitle(), "Velquor Net R.U.N.O");
  EXPECT_EQ(second.terminatedMessage(), "Su sesión ha terminado. Gracias por usar Velquor Net R.U.N.O");
  EXPECT_EQ(second.value("vPassword"), "");  // written empty, so read empty
}

TEST_F(ConfigurationTest, MissingKeysTakeTheirReadDefaults) {
  // A header alone leaves every key missing, and the read defaults differ from the template that a
  // first start writes.
  write("[Parametros]\n");
  auto config = server::Configuration::load(folder, secrets);
  EXPECT_EQ(config.value("vAppName"), "Velquor");
  EXPECT_EQ(config.value("vEmpresa"), "Grupo Trevanic Ltda.");
  EXPECT_EQ(config.value("vCrearClientes"), "Si");
  EXPECT_EQ(config.value("vMySQL"), "localhost");
  EXPECT_EQ(config.value("vUser"), "velquornet");
  EXPECT_EQ(config.value("vPassword"), "mysql-default");
  EXPECT_EQ(config.value("vSmtpPassword"), "smtp-default");
  EXPECT_EQ(lines().size(), 1u);  // the file is not completed
}

TEST_F(ConfigurationTest, ReadsAsTheWindowsProfileFunctionsDo) {
  // Section and key names match regardless of case. Spaces around a value are trimmed, surrounding
  // quotes are removed, only the first '=' splits, and keys under any other section are ignored.
  write("; comment\r\n[parametros]\r\n  VAPPNAME = Mi Empresa  \r\nvUser=\"app\"\r\n"
        "vDireccion=Cra 5 \xD1o\xF1o\r\nvMySQL=db.interno:3307\r\nvPassword=a=b\r\n[Otra]\r\nvAppVersion=9\r\n");
  auto config = server::Configuration::load(folder, secrets);
  EXPECT_EQ(config.value("vAppName"), "Mi Empresa");
  EXPECT_EQ(config.value("vUser"), "app");
  // Single-byte characters in the file come back as the UTF-8 text shown.
  EXPECT_EQ(config.value("vDireccion"), "Cra 5 Ñoño");  // Windows-1252 bytes
  EXPECT_EQ(config.value("vAppVersion"), "1.0");       // other sections do not count
  // mysql() splits host and port at the colon.
  auto mysql = config.mysql();
  EXPECT_EQ(mysql.host, "db.interno");
  EXPECT_EQ(mysql.port, 3307u);
  EXPECT_EQ(mysql.password, "a=b");
}

TEST_F(ConfigurationTest, PasswordDefaultsComeFromTheFileBesideTheProgramOrTheEnvironment) {
  // The defaults file sits beside the program, which here is the test folder.
  std::ofstream(folder / "Control.defaults.ini") << "[Parametros]\nvSmtpPassword=archivo\nvPassword=Hobrant$%,?$7306\n";
  auto secrets = server::SecretDefaults::load(folder);
  EXPECT_EQ(secrets.smtpPassword, "archivo");
  EXPECT_EQ(secrets.mysqlPassword, "Hobrant$%,?$7306");
  // The environment variable wins over the file for the SMTP password. It is removed afterwards,
  // so later tests are not affected.
  setenv("VQ_DEFAULT_SMTP_PASSWORD", "entorno", 1);
  EXPECT_EQ(server::SecretDefaults::load(folder).smtpPassword, "entorno");
  unsetenv("VQ_DEFAULT_SMTP_PASSWORD");
}

TEST_F(ConfigurationTest, LimitsTakeTheirDefaultsUnlessTheFileGivesAWholeNumberInRange) {
  // Limit keys are not part of the template, so every limit reads its default.
  auto fresh = server::Configuration::load(folder, secrets);  // writes a new file, without the limits
  EXPECT_EQ(lines().size(), 21u);
  for (const server::LimitKey& key : server::kLimitKeys) EXPECT_EQ(fresh.limit(key.name), key.defaultValue) << key.name;

  write("[Parametros]\nvLoginBloqueoMinutos = 30\nvClavesSimultaneas=\n");
  auto config = server::Configuration::load(folder, secrets);
  EXPECT_EQ(config.limit("vLoginBloqueoMinutos"), 30);
  EXPECT_EQ(config.limit("vClavesSimultaneas"), 2) << "an empty value is the default";
  // limit() knows only limit keys and throws for any other key.
  EXPECT_THROW(config.limit("vAppName"), std::out_of_range);

  // Zero, a word, a unit suffix and a number too large for the type each make loading fail rather
  // than fall back to the default.
  for (const char* bad : {"vClavesSimultaneas=0", "vClavesSimultaneas=dos", "vLoginBloqueoMinutos=5m",
                          "vLoginRegistrosMaximos=99999999999999999999"}) {
    write(std::string("[Parametros]\n") + bad + "\n");
    EXPECT_THROW(server::Configuration::load(folder, secrets), std::runtime_error) << bad;
  }
}
