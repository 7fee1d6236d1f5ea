/*
 * Builds the receivables or payables report: a filter narrowed to the user's bound company and
 * branch feeds fillOpenItems into a work table named for the role, which reportSelect joins with
 * third-party and seller details, read in third-party order and then dropped. refreshEveryCredit
 * recomputes every available credit inside a retried transaction.
 */
#include "treasury/receivables_report.h"

#include "common/retried_transaction.h"
#include "common/user_binding.h"
#include "common/work_tables.h"
#include "documents/document_transaction.h"
#include "report/db_source.h"

namespace treasury {

// A user not bound to a company or branch leaves that field empty, which fillOpenItems reads as no
// condition.
OpenItemsFilter boundFilter(const common::SessionContext& ctx) {
  OpenItemsFilter filter;
  if (common::isBoundToCompany(ctx)) filter.empresa = ctx.empresa();
  if (common::isBoundToBranch(ctx)) filter.sucursal = ctx.sucursal();
  return filter;
}

// True only when nothing narrows the third parties; company and branch are not checked, so a bound
// filter still counts.
bool coversEveryThirdParty(const OpenItemsFilter& f) {
  return f.tercero.empty() && f.vendedor.empty() && f.zona.empty() && f.venceDesde.empty() && f.venceHasta.empty();
}

db::Identifier fillWorkTable(const common::SessionContext& ctx, const std::string& role, Side side,
                             const OpenItemsFilter& filter) {
  db::Identifier table = common::workTable(ctx, role);
  fillOpenItems(*ctx.company(), table, side, filter);
  return table;
}

std::string reportSelect(const db::Identifier& table) {
  // DiasVencidos stays 0 until the due date passes: due five days ago gives 5, due tomorrow gives
  // -1, raised to 0.
  return "SELECT i.Id, i.Empresa, i.Sucursal, i.NumeroDocumento, i.TipoCredito, i.TotalDocumento, i.ValorCredito, "
         "i.ValorIngreso, i.Devolucion, i.Saldo, i.Tercero, COALESCE(t.Nombre, '') AS Nombre, "
         "COALESCE(t.TelefonoFijo, '') AS TelefonoFijo, COALESCE(t.TelefonoMovil, '') AS TelefonoMovil, "
         "COALESCE(t.CorreoElectronico, '') AS CorreoElectronico, COALESCE(t.Direccion, '') AS Direccion, "
         "COALESCE(t.Barrio, '') AS Barrio, COALESCE(t.Ciudad, '') AS Ciudad, i.Vendedor, "
         "COALESCE(u.Nombre, '') AS NombreVendedor, i.FechaDocumento, i.FechaVencimiento, "
         "GREATEST(DATEDIFF(CURDATE(), i.FechaVencimiento), 0) AS DiasVencidos FROM " +
         table.quoted() +
         " i LEFT JOIN terceros t ON t.NumeroIdentificacion = i.Tercero "
         "LEFT JOIN usuarios u ON u.NumeroIdentificacion = i.Vendedor";
}

report::Dataset reportRows(const common::SessionContext& ctx, Side side, const OpenItemsFilter& filter) {
  std::string role = side == Side::Receivables ? "cartera_cxc" : "cartera_cxp";
  db::Identifier table = fillWorkTable(ctx, role, side, filter);
  db::Lease c = ctx.company();
  report::Dataset rows =
      report::queryRunner(*c)(reportSelect(table) + " ORDER BY i.Tercero, i.FechaDocumento, i.Id", {});
  // Dropped after the rows are read into the dataset, which no longer needs the table.
  c->query("DROP TABLE IF EXISTS " + table.quoted()).execute();
  return rows;
}

void refreshEveryCredit(const common::SessionContext& ctx) {
  common::inRetriedTransaction(
      ctx, documents::rulesOptions().deadlockAttempts,
      [](db::Transaction& tx) {
        refreshAllCredit(tx);
        return true;
      },
      [](bool) { return true; });
}

}  // namespace treasury
