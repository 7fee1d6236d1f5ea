/*
 * Writes rows of empresas, each with its audit row in one transaction. Creating a company also
 * adds its main branch and its template folder; if the commit throws, the folder is removed again.
 * An update carries a changed name to the Empresa column of every other table. Deleting a company
 * removes its folder only after the delete has committed.
 */
#include "masterdata/companies.h"

#include <filesystem>
#include <stdexcept>

#include "common/audit.h"
#include "common/row_statement.h"
#include "db/identifier.h"
#include "db/transaction.h"
#include "masterdata/branches.h"
#include "masterdata/template_folder.h"

namespace masterdata {

namespace {

// The audit's affected text is NumeroIdentificacion and RazonSocial joined by a hyphen; field
// throws if either pair is missing.
std::string afectado(const CompanyFields& fields) {
  return field(fields, "NumeroIdentificacion") + "-" + field(fields, "RazonSocial");
}

common::RowStatement companyRow(const CompanyFields& fields) {
  common::RowStatement row("empresas");
  for (const auto& [column, value] : fields) row.set(column, value);
  return row;
}

// Every table that names its company keeps following it.
void carryName(db::Transaction& tx, const std::string& anterior, const std::string& nuevo) {
  // Finds every table of the current database that has an Empresa column, except empresas itself.
  auto tables = tx.query("SELECT TABLE_NAME AS Tabla FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND COLUMN_NAME = 'Empresa' AND TABLE_NAME <> 'empresas'")
                    .all();
  for (const db::Row& row : tables)
    tx.query("UPDATE " + db::Identifier::checked(row.text("Tabla")).quoted() +
             " SET Empresa = :Nuevo WHERE Empresa = :Anterior")
        .bind("Nuevo", nuevo)
        .bind("Anterior", anterior)
        .execute();
}

}  // namespace

// A linear search where the first pair with that column wins; a missing column throws
// std::out_of_range rather than reading as empty.
std::string field(const CompanyFields& fields, const std::string& column) {
  for (const auto& [name, value] : fields)
    if (name == column) return value;
  throw std::out_of_range("no company field " + column);
}

bool companyValueTaken(const common::SessionContext& ctx, const std::string& column, const std::string& value,
                       std::int64_t id) {
  // The row with Id id is left out, so a company's own value does not count as taken when it is
  // edited.
  return !ctx.company()
              ->query("SELECT Id FROM empresas WHERE " + db::Identifier::checked(column).quoted() +
                      " = :Valor AND Id <> :Id")
              .bind("Valor", value)
              .bind("Id", id)
              .all()
              .empty();
}

std::int64_t createCompany(const common::SessionContext& ctx, const CompanyFields& fields) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  companyRow(fields).insert(tx).execute();
  // Read straight after the company's insert, before the branch and audit rows are written in the
  // same transaction.
  std::int64_t id = static_cast<std::int64_t>(c->lastInsertId());
  addMainBranch(tx, field(fields, "RazonSocial"),
                {field(fields, "Direccion"), field(fields, "Barrio"), field(fields, "Ciudad"),
                 field(fields, "TelefonoFijo"), field(fields, "TelefonoMovil"), field(fields, "CorreoElectronico")});
  common::audit(tx, ctx, "CREA NUEVA EMPRESA", "EMPRESAS", afectado(fields));
  std::string nit = field(fields, "NumeroIdentificacion");
  db::Lease manager = ctx.global();
  TemplateFolders folders{ctx.site->startFolder, *manager};
  // Checked before the folder is made, so a failed commit removes only a folder this call created;
  // a folder that already existed is left.
  bool existed = std::filesystem::exists(ctx.site->startFolder / "Reports" / nit);
  createTemplateFolder(folders, nit, ctx.vBaseDeDatos);
  try {
    tx.commit();
  } catch (...) {
    if (!existed) removeTemplateFolder(folders, nit, ctx.vBaseDeDatos);
    throw;
  }
  return id;
}

bool updateCompany(const common::SessionContext& ctx, std::int64_t id, const CompanyFields& fields) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The stored name, locked: another session may have renamed the company since this editor
  // read it, and the other tables follow the name they hold now.
  auto stored = tx.query("SELECT RazonSocial FROM empresas WHERE Id = :Id FOR UPDATE").bind("Id", id).optional();
  // When there is no row, the transaction is never committed and nothing is written.
  if (!stored) return false;
  companyRow(fields).update(tx, "Id = :IdEmpresa").bind("IdEmpresa", id).execute();
  std::string anterior = stored->text("RazonSocial");
  // The name carried is the locked stored one, and the other tables are touched only when it
  // actually changes.
  if (field(fields, "RazonSocial") != anterior) carryName(tx, anterior, field(fields, "RazonSocial"));
  common::audit(tx, ctx, "EDITA EMPRESA", "EMPRESAS", afectado(fields));
  tx.commit();
  return true;
}

void deleteCompany(const common::SessionContext& ctx, std::int64_t id) {
  db::Lease c = ctx.company();
  db::Row row = c->query("SELECT NumeroIdentificacion, RazonSocial FROM empresas WHERE Id = :Id").bind("Id", id).one();
  // Read before the delete, because the folder and the audit text still need the number once the
  // row is gone.
  std::string nit = row.text("NumeroIdentificacion");
  db::Transaction tx = c.begin();
  tx.query("DELETE FROM empresas WHERE Id = :Id").bind("Id", id).execute();
  common::audit(tx, ctx, "ELIMINA EMPRESA", "EMPRESAS", nit + "-" + row.text("RazonSocial"));
  tx.commit();
  db::Lease manager = ctx.global();
  // Runs only after the commit, so a delete that throws leaves the folder in place.
  removeTemplateFolder({ctx.site->startFolder, *manager}, nit, ctx.vBaseDeDatos);
}

}  // namespace masterdata
