// server/limits.h — the limits of Control.ini handed to the layers that enforce them: the HTTP
// server, the database pool, printing and its files, sign-in and password hashing.
//
//   ui::ServerOptions http = ...;
//   server::applyHttpLimits(http, config);
//   auto pool = std::make_shared<db::Pool>(config.mysql(), server::poolOptions(config));
#pragma once
#include "common/password.h"
#include "common/sign_in_throttle.h"
#include "common/site.h"
#include "db/pool.h"
#include "documents/document_transaction.h"
#include "documents/return_rules.h"
#include "inventory/movement_documents.h"
#include "inventory/kardex_sources.h"
#include "printing/export_files.h"
#include "server/configuration.h"
#include "ui/server.h"

namespace server {

void applyHttpLimits(ui::ServerOptions& options, const Configuration& config);
db::PoolOptions poolOptions(const Configuration& config);
common::PrintLimits printLimits(const Configuration& config);
printing::ExportOptions exportOptions(const Configuration& config);
documents::RulesOptions documentRules(const Configuration& config);
// The movement documents and returns take the same retries and amount limit as the sales
// documents.
inventory::MovementOptions movementRules(const Configuration& config);
documents::ReturnOptions returnRules(const Configuration& config);
// Throws std::runtime_error when vFechaCorteInventario is neither empty nor a yyyy-mm-dd date.
inventory::kardex::ReportOptions inventoryReports(const Configuration& config);
common::SignInLimits signInLimits(const Configuration& config);
password::HashLimits hashLimits(const Configuration& config);

// Throws std::runtime_error when the limits cannot work together: every worker may hold a
// database connection, so the pool must allow at least as many as there can be workers.
void checkLimitsAgree(const Configuration& config);

}  // namespace server
