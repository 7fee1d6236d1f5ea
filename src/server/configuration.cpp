/*
 * Reads Control.ini's [Parametros] section into two maps, string settings and whole-number limits,
 * that the rest of the server queries by key name. The tables kConfigKeys and kLimitKeys define
 * each key and its defaults, and for limits also the allowed range. load either writes a new file
 * from the template and returns empty settings with default limits, or reads the existing file,
 * falling back per key to a default. The two password fallbacks come from SecretDefaults, which
 * reads a defaults file beside the program and then lets environment variables override it.
 */
#include "server/configuration.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "server/ini_file.h"

namespace server {

namespace {
// These names are compared with kConfigKeys entries to swap in the secret defaults.
constexpr std::string_view kSmtpPasswordKey = "vSmtpPassword";
constexpr std::string_view kMysqlPasswordKey = "vPassword";
// Both Control.ini and Control.defaults.ini are read from this section only.
constexpr std::string_view kSection = "Parametros";
}  // namespace

// The two password defaults are left empty here: SecretDefaults supplies them.
const std::array<ConfigKey, 20> kConfigKeys = {{
    {"vAppName", "Velquor", "Velquor Net R.U.N.O"},
    {"vAppVersion", "1.0", "1.0"},
    {"vSmtpMail", "notificaciones@velquornet.com.co", "notificaciones@velquornet.com.co"},
    {"vSmtpServer", "smtp.velquornet.com.co:25", "smtp.velquornet.com.co:25"},
    {"vSmtpPassword", "", ""},
    {"vWebSite", "www.velquornet.com.co", "www.velquornet.com.co"},
    {"vTelefono", "(604) 444 5566", "(604) 444 5566"},
    {"vCelular", "300 555 0123", "300 555 0123"},
    {"vCorreo", "contacto@velquornet.com.co", "contacto@velquornet.com.co"},
    {"vEmpresa", "Grupo Trevanic Ltda.", "Grupo Trevanic Ltda."},
    {"vDireccion", "Calle 10 # 43-12, Medellín", "Calle 10 # 43-12, Medellín"},
    {"vCrearClientes", "Si", "Si"},
    {"vTextoAdvertenciaRegistro",
     "La cuenta gratuita incluye una empresa y una sucursal. Para más empresas o sucursales "
     "comuníquese con nosotros.",
     "La cuenta gratuita incluye una empresa y una sucursal. Para más empresas o sucursales "
     "comuníquese con nosotros."},
    {"vTextoCrearClientes", "Crea tu cuenta GRATIS aquí!", "Crea tu cuenta GRATIS aquí!"},
    {"vAdministrador", "administrador@velquornet.com.co", "administrador@velquornet.com.co"},
    {"vModoServidor", "Si", "Si"},
    {"vMySQL", "localhost", "localhost"},
    {"vUser", "velquornet", "velquornet"},
    {"vPassword", "", ""},
    {"vFechaCorteInventario", "", ""},
}};

// Each row is name, default, minimum, maximum; parseLimit enforces the range inclusively, and byte
// sizes are written as shifts, e.g. 1 << 20 for 1 MiB.
const std::array<LimitKey, 49> kLimitKeys = {{
    {"vLoginFallosLibresCorreo", 3, 1, 1000},
    {"vLoginFallosBloqueoCorreo", 10, 1, 1000},
    {"vLoginFallosLibresDireccion", 10, 1, 100000},
    {"vLoginFallosBloqueoDireccion", 30, 1, 100000},
    {"vLoginEsperaSegundos", 2, 1, 3600},
    {"vLoginBloqueoMinutos", 15, 1, 1440},
    {"vLoginRegistrosMaximos", 10000, 100, 10000000},
    {"vCorreosClavePorHora", 5, 1, 10000},
    {"vRegistrosPorHora", 3, 1, 10000},
    {"vClavesSimultaneas", 2, 1, 64},
    {"vClavesEsperaSegundos", 3, 0, 60},
    {"vHilosTrabajo", 32, 1, 256},
    {"vHilosMaximos", 64, 1, 1024},
    {"vHilosEsperaMs", 250, 10, 60000},
    {"vEventosEnCola", 8, 1, 1000},
    {"vEventoBytesMaximos", 1 << 20, 64 << 10, 16 << 20},
    {"vArchivoBytesMaximos", 4 << 20, 64 << 10, 256 << 20},
    {"vCabeceraBytesMaximos", 64 << 10, 4 << 10, 1 << 20},
    {"vCabeceraEsperaMs", 10000, 1000, 600000},
    {"vCuerpoEsperaMs", 10000, 1000, 600000},
    {"vCuerpoBytesPorSegundo", 4096, 1, 1 << 30},
    {"vRespuestaEsperaMs", 120000, 1000, 3600000},
    {"vSesionesMaximas", 5000, 1, 1000000},
    {"vSesionesPorDireccion", 200, 1, 1000000},
    {"vDescargaVidaMs", 600000, 1000, 86400000},
    {"vVistaVidaMs", 1800000, 1000, 86400000},
    {"vCookiesSeguras", 0, 0, 1},
    {"vProxyConfiable", 0, 0, 1},
    {"vConexionesMaximas", 100, 1, 100000},
    {"vConexionesLibresPorBase", 8, 0, 1000},
    {"vConexionEsperaMs", 10000, 0, 600000},
    {"vConexionLibreVidaMs", 300000, 1000, 86400000},
    {"vConexionPingMs", 10000, 0, 86400000},
    {"vReportePasosScript", 10000000, 1000, 10000000000LL},
    {"vReporteSegundos", 120, 1, 3600},
    {"vReportePaginas", 5000, 1, 1000000},
    {"vReporteFilas", 300000, 1, 100000000},
    {"vReportePlantillaBytes", 32 << 20, 1 << 20, 1 << 30},
    {"vReporteImagenBytes", 8 << 20, 64 << 10, 1 << 30},
    {"vReportePixeles", 40000000, 10000, 400000000},
    {"vReporteConsultaSegundos", 30, 1, 3600},
    {"vDocumentoReintentos", 5, 1, 100},
    {"vDocumentoNumerosIntentos", 200, 1, 100000},
    {"vSeleccionMasivaMaxima", 500, 1, 100000},
    {"vMontoMaximo", 1000000000000LL, 1, 1000000000000000LL},
    {"vImpresionesSimultaneas", 1, 1, 64},
    {"vPdfVidaMinutos", 24 * 60, 1, 366 * 24 * 60},
    {"vPdfBarridoMinutos", 60, 1, 24 * 60},
}};

namespace {
// Accepts only text that stoll consumes whole: "15" gives 15, while "15m" stops after two of three
// characters and throws. "abc" and a number beyond long long make stoll throw and are reported the
// same way. stoll skips leading whitespace, so " 15" passes.
long long parseLimit(const LimitKey& key, const std::string& text) {
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::logic_error&) {
    used = 0;
  }
  // Example: vLoginBloqueoMinutos=2000 parses but exceeds its maximum of 1440, so the start stops
  // with this message.
  if (used == 0 || used != text.size() || value < key.minimum || value > key.maximum)
    throw std::runtime_error("Control.ini: " + std::string(key.name) + " must be a whole number from " +
                             std::to_string(key.minimum) + " to " + std::to_string(key.maximum));
  return value;
}
}  // namespace

SecretDefaults SecretDefaults::load(const std::filesystem::path& programFolder) {
  SecretDefaults secrets;
  // A missing defaults file leaves both passwords empty unless the environment supplies them.
  if (auto file = readIniSection(programFolder / "Control.defaults.ini", kSection)) {
    secrets.smtpPassword = (*file)[lowerAscii(kSmtpPasswordKey)];
    secrets.mysqlPassword = (*file)[lowerAscii(kMysqlPasswordKey)];
  }
  // A set variable wins even when empty, unlike VQ_PUBLIC_URL in app.cpp.
  if (const char* v = std::getenv("VQ_DEFAULT_SMTP_PASSWORD")) secrets.smtpPassword = v;
  if (const char* v = std::getenv("VQ_DEFAULT_MYSQL_PASSWORD")) secrets.mysqlPassword = v;
  return secrets;
}

std::string newConfigurationFile(const SecretDefaults& secrets) {
  std::string text = "[Parametros]\n";
  for (const ConfigKey& key : kConfigKeys) {
    std::string value(key.newFileValue);
    if (key.name == kSmtpPasswordKey) value = secrets.smtpPassword;
    text += std::string(key.name) + "=" + value + "\n";
  }
  return text;
}

Configuration Configuration::load(const std::filesystem::path& startFolder,
                                  const SecretDefaults& secrets) {
  Configuration config;
  config.startFolder_ = startFolder;
  auto path = startFolder / "Control.ini";
  auto file = readIniSection(path, kSection);
  // The template is written only when the file is truly absent; a file that exists but cannot be
  // read falls through to the throw below rather than being overwritten.
  if (!file && !std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << newConfigurationFile(secrets);
    if (!out.flush()) throw std::runtime_error("Cannot write " + path.string());
    // It holds passwords: readable by the server's own user only.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    config.createdNow_ = true;
    // pageTitle and terminatedMessage test createdNow_, not the empty vAppName, to fall back to
    // built-in text on this run.
    for (const ConfigKey& key : kConfigKeys) config.values_[std::string(key.name)] = "";
    for (const LimitKey& key : kLimitKeys) config.limits_[std::string(key.name)] = key.defaultValue;
    return config;
  }
  if (!file) throw std::runtime_error("Cannot read " + path.string());
  for (const ConfigKey& key : kConfigKeys) {
    std::string fallback(key.readDefault);
    if (key.name == kSmtpPasswordKey) fallback = secrets.smtpPassword;
    if (key.name == kMysqlPasswordKey) fallback = secrets.mysqlPassword;
    // Keys are looked up lowercased; a key present with an empty value keeps that empty value, and
    // only an absent key takes the fallback.
    auto found = file->find(lowerAscii(key.name));
    config.values_[std::string(key.name)] = found != file->end() ? found->second : fallback;
  }
  for (const LimitKey& key : kLimitKeys) {
    auto found = file->find(lowerAscii(key.name));
    // Unlike settings, an empty limit counts as not given and takes its default, so
    // "vHilosTrabajo=" yields 32.
    bool given = found != file->end() && !found->second.empty();
    config.limits_[std::string(key.name)] = given ? parseLimit(key, found->second) : key.defaultValue;
  }
  return config;
}

const std::string& Configuration::value(std::string_view key) const {
  // The transparent std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto found = values_.find(key);
  if (found == values_.end()) throw std::out_of_range("No setting named " + std::string(key));
  return found->second;
}

long long Configuration::limit(std::string_view key) const {
  auto found = limits_.find(key);
  if (found == limits_.end()) throw std::out_of_range("No limit named " + std::string(key));
  return found->second;
}

std::string Configuration::pageTitle() const {
  return createdNow_ ? std::string(kBuiltInTitle) : value("vAppName");
}

std::string Configuration::terminatedMessage() const {
  const std::string base = "Su sesión ha terminado. Gracias por usar";
  // Example: with vAppName set to X the text ends "Gracias por usar X"; on the first run it stops
  // at "usar".
  return createdNow_ ? base : base + " " + value("vAppName");
}

db::Settings Configuration::mysql() const {
  db::Settings settings;
  db::setAddress(settings, value("vMySQL"));
  settings.user = value("vUser");
  settings.password = value("vPassword");
  return settings;
}

}  // namespace server
