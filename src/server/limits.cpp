/*
 * Turns Control.ini limits, read through Configuration::limit and Configuration::value, into the
 * option structs of the HTTP server, the database pool, the document rules, inventory reports, PDF
 * export, report printing, sign-in throttling and password hashing. Most builders start from a
 * default-constructed struct and overwrite only the fields they name, converting each raw number
 * to the target integer type or duration unit. applyHttpLimits instead fills a struct the caller
 * already holds. checkLimitsAgree checks how worker and connection counts relate, and
 * inventoryReports checks its date text; both report failure by throwing std::runtime_error.
 */
#include "server/limits.h"

#include <stdexcept>
#include <string>

namespace server {

namespace {

// These helpers convert the raw limit with a plain static_cast, so each key's number is taken as
// it is. asMillis reads it as a count of milliseconds.
int asInt(const Configuration& config, std::string_view key) { return static_cast<int>(config.limit(key)); }
std::size_t asSize(const Configuration& config, std::string_view key) {
  return static_cast<std::size_t>(config.limit(key));
}
std::chrono::milliseconds asMillis(const Configuration& config, std::string_view key) {
  return std::chrono::milliseconds(config.limit(key));
}

// The other stock documents take the sales documents' retries and quantity limit.
template <class Options>
Options withDocumentLimits(const Configuration& config) {
  // Options must have deadlockAttempts, numberAttempts and maxQuantity members. The keys are the
  // same ones documentRules reads, but vMontoMaximo lands in maxQuantity here instead of
  // maxAmount.
  Options options;
  options.deadlockAttempts = asInt(config, "vDocumentoReintentos");
  options.numberAttempts = asInt(config, "vDocumentoNumerosIntentos");
  options.maxQuantity = static_cast<double>(config.limit("vMontoMaximo"));
  return options;
}

}  // namespace

void applyHttpLimits(ui::ServerOptions& options, const Configuration& config) {
  // Fields not named below keep whatever the caller already put in options. The *Ms keys are
  // assigned as plain numbers, without a chrono conversion.
  options.workerThreads = asInt(config, "vHilosTrabajo");
  options.maxWorkerThreads = asInt(config, "vHilosMaximos");
  options.workerStallMs = config.limit("vHilosEsperaMs");
  options.maxQueuedEventsPerSession = asSize(config, "vEventosEnCola");
  options.maxEventBytes = asSize(config, "vEventoBytesMaximos");
  options.maxUploadBytes = asSize(config, "vArchivoBytesMaximos");
  options.maxHeaderBytes = asSize(config, "vCabeceraBytesMaximos");
  options.headerTimeoutMs = config.limit("vCabeceraEsperaMs");
  options.bodyTimeoutMs = config.limit("vCuerpoEsperaMs");
  options.minBodyBytesPerSecond = asSize(config, "vCuerpoBytesPorSegundo");
  options.writeTimeoutMs = config.limit("vRespuestaEsperaMs");
  options.maxSessions = asSize(config, "vSesionesMaximas");
  options.maxSessionsPerAddress = asSize(config, "vSesionesPorDireccion");
  options.downloadLifetimeMs = config.limit("vDescargaVidaMs");
  options.viewLifetimeMs = config.limit("vVistaVidaMs");
  // Switches are read as numbers: any nonzero value turns them on, and only 0 turns them off.
  options.secureCookies = config.limit("vCookiesSeguras") != 0;
  options.trustProxy = config.limit("vProxyConfiable") != 0;
}

db::PoolOptions poolOptions(const Configuration& config) {
  db::PoolOptions options;
  // The *Ms keys become std::chrono::milliseconds here, so vConexionEsperaMs = 500 gives a 500 ms
  // borrow wait.
  options.maxConnections = asSize(config, "vConexionesMaximas");
  options.idlePerDatabase = asSize(config, "vConexionesLibresPorBase");
  options.borrowWait = asMillis(config, "vConexionEsperaMs");
  options.idleTimeout = asMillis(config, "vConexionLibreVidaMs");
  options.pingAfterIdle = asMillis(config, "vConexionPingMs");
  return options;
}

documents::RulesOptions documentRules(const Configuration& config) {
  documents::RulesOptions options;
  options.deadlockAttempts = asInt(config, "vDocumentoReintentos");
  options.numberAttempts = asInt(config, "vDocumentoNumerosIntentos");
  // The same three keys feed returnRules and movementRules through withDocumentLimits, so one
  // Control.ini change moves all three sets of rules together.
  options.maxAmount = static_cast<double>(config.limit("vMontoMaximo"));
  return options;
}

documents::ReturnOptions returnRules(const Configuration& config) {
  return withDocumentLimits<documents::ReturnOptions>(config);
}

inventory::MovementOptions movementRules(const Configuration& config) {
  return withDocumentLimits<inventory::MovementOptions>(config);
}

inventory::kardex::ReportOptions inventoryReports(const Configuration& config) {
  inventory::kardex::ReportOptions options;
  // The value is stored before it is checked, but a rejected value never reaches a caller, because
  // the throw discards options.
  options.fechaCorte = config.value("vFechaCorteInventario");
  if (!inventory::kardex::isCutOffDate(options.fechaCorte))
    throw std::runtime_error("Control.ini: vFechaCorteInventario must be empty or a date as yyyy-mm-dd");
  return options;
}

printing::ExportOptions exportOptions(const Configuration& config) {
  printing::ExportOptions options;
  // Both keys count minutes, so vPdfVidaMinutos = 30 gives a 30-minute lifetime.
  options.lifetime = std::chrono::minutes(config.limit("vPdfVidaMinutos"));
  options.sweepInterval = std::chrono::minutes(config.limit("vPdfBarridoMinutos"));
  return options;
}

common::PrintLimits printLimits(const Configuration& config) {
  common::PrintLimits limits;
  limits.budget.scriptSteps = config.limit("vReportePasosScript");
  // Units differ by key: wall time and query time are seconds, while steps, pages, rows, bytes and
  // pixels are plain counts.
  limits.budget.wallTime = std::chrono::seconds(config.limit("vReporteSegundos"));
  limits.budget.pages = asInt(config, "vReportePaginas");
  limits.budget.rowsPerDataset = asSize(config, "vReporteFilas");
  limits.budget.templateBytes = asSize(config, "vReportePlantillaBytes");
  limits.budget.pictureFileBytes = asSize(config, "vReporteImagenBytes");
  limits.budget.pictures.maxPixels = config.limit("vReportePixeles");
  limits.queries.statementTimeLimit = std::chrono::seconds(config.limit("vReporteConsultaSegundos"));
  return limits;
}

common::SignInLimits signInLimits(const Configuration& config) {
  common::SignInLimits limits;
  limits.freeFailuresPerEmail = asInt(config, "vLoginFallosLibresCorreo");
  limits.lockFailuresPerEmail = asInt(config, "vLoginFallosBloqueoCorreo");
  limits.freeFailuresPerAddress = asInt(config, "vLoginFallosLibresDireccion");
  limits.lockFailuresPerAddress = asInt(config, "vLoginFallosBloqueoDireccion");
  // The first wait is in seconds but the lock is in minutes, so a value of 15 in both keys gives a
  // 15 s wait and a 15 min lock.
  limits.firstWait = std::chrono::seconds(config.limit("vLoginEsperaSegundos"));
  limits.lock = std::chrono::minutes(config.limit("vLoginBloqueoMinutos"));
  limits.maxTracked = asSize(config, "vLoginRegistrosMaximos");
  limits.resetMailsPerHour = asInt(config, "vCorreosClavePorHora");
  limits.signUpsPerHour = asInt(config, "vRegistrosPorHora");
  return limits;
}

password::HashLimits hashLimits(const Configuration& config) {
  // Braced initialisation fills HashLimits in declaration order: vClavesSimultaneas first, then
  // vClavesEsperaSegundos as seconds.
  return {asInt(config, "vClavesSimultaneas"), std::chrono::seconds(config.limit("vClavesEsperaSegundos"))};
}

void checkLimitsAgree(const Configuration& config) {
  // Compares the raw limits before any cast. With vHilosTrabajo 8 and vHilosMaximos 4 this throws,
  // and the second check runs only once the first passes.
  if (config.limit("vHilosTrabajo") > config.limit("vHilosMaximos"))
    throw std::runtime_error("Control.ini: vHilosTrabajo may not exceed vHilosMaximos");
  // Example: vHilosMaximos 16 with vConexionesMaximas 10 throws, with (16) in the message, while
  // equal values pass.
  if (config.limit("vConexionesMaximas") < config.limit("vHilosMaximos"))
    throw std::runtime_error("Control.ini: vConexionesMaximas must be at least vHilosMaximos (" +
                             std::to_string(config.limit("vHilosMaximos")) +
                             "), since every worker may hold a database connection");
}

}  // namespace server
