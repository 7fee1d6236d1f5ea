/*
 * Keeps the bodegas table and the per-warehouse quantity columns of productos in step.
 * warehouseRefusal runs the checks before any write: a company is chosen and exists, the name has
 * a valid shape, no other row has the name, and no product column has it. Create, update and
 * delete each change the column with an ALTER TABLE outside the transaction, and write the row and
 * its audit entry inside one. Create and update undo the column change if the row fails. Delete
 * removes the row first and drops the column after the commit.
 */
#include "masterdata/warehouses.h"

#include <algorithm>
#include <cctype>

#include "common/audit.h"
#include "db/identifier.h"
#include "db/transaction.h"
#include "masterdata/references.h"
#include "masterdata/warehouse_name.h"

namespace masterdata {

namespace {

// Appended after the quoted column name in both ADD and CHANGE COLUMN, so every quantity column
// gets the same type and a zero default for the products already stored.
constexpr std::string_view kColumnType = " DOUBLE(100,2) DEFAULT 0";

// Compares two names without regard to case, letter by letter. std::equal with two ranges returns
// false when the lengths differ, so "Bodega" and "Bodegas" never match.
bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Column names of productos that are not the quantity column of a warehouse.
bool isProductColumn(db::Connection& c, std::string_view nombre) {
  // Reads every column name of productos in the current database on each call, then every
  // warehouse name. "named" compares each row's Nombre with the typed name, ignoring case.
  auto columns = c.query("SELECT COLUMN_NAME AS Nombre FROM information_schema.COLUMNS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'productos'")
                     .all();
  auto warehouses = c.query("SELECT Nombre FROM bodegas").all();
  auto named = [&](const db::Row& r) { return sameName(r.text("Nombre"), nombre); };
  // A name clashes only when productos has such a column and no warehouse owns it. A warehouse's
  // own quantity column therefore never counts as a product column.
  return std::any_of(columns.begin(), columns.end(), named) &&
         std::none_of(warehouses.begin(), warehouses.end(), named);
}

void alterColumn(db::Connection& c, const std::string& clause) {
  c.query("ALTER TABLE productos " + clause).execute();
}

// Builds "CHANGE COLUMN from to" with the type repeated, as that clause requires. Both names pass
// Identifier::checked before they are quoted.
std::string change(const std::string& from, const std::string& to) {
  return "CHANGE COLUMN " + db::Identifier::checked(from).quoted() + " " + db::Identifier::checked(to).quoted() +
         std::string(kColumnType);
}

}  // namespace

std::string warehouseRefusal(db::Connection& c, const std::string& nombre, const std::string& empresa,
                             std::int64_t id) {
  // "Seleccione" is taken as no company chosen. Otherwise exactly one empresas row with that
  // RazonSocial and a positive Id must exist.
  bool empresaExists = empresa != "Seleccione" &&
                       c.query("SELECT Id FROM empresas WHERE RazonSocial = :Empresa AND Id > 0")
                           .bind("Empresa", empresa)
                           .all()
                           .size() == 1;
  if (!empresaExists) return "Seleccione la empresa a la cual desea asignar este almacén o bodega";
  // The checks run in order and the first failure is the text returned, so the company is reported
  // before any problem with the name.
  WarehouseName checked = warehouseName(nombre);
  if (!checked.error.empty()) return checked.error;
  // Excluding the row's own Id lets an edit keep its current name. A new row passes id 0.
  if (!c.query("SELECT Id FROM bodegas WHERE Nombre = :Nombre AND Id <> :Id")
           .bind("Nombre", nombre)
           .bind("Id", id)
           .all()
           .empty())
    return "Ya existe un almacén o bodega llamado \"" + nombre + "\".";
  if (isProductColumn(c, nombre))
    return "El nombre \"" + nombre + "\" ya es un dato de los productos. Elija otro nombre.";
  // An empty string means the row may be saved.
  return {};
}

std::optional<std::string> companyWarehouse(db::Connection& c, std::string_view empresa, std::string_view nombre) {
  if (nombre.empty()) return std::nullopt;
  // Checks information_schema first, so an account without a bodegas table yields nullopt instead
  // of a failing query.
  bool table = !c.query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                        "AND TABLE_NAME = 'bodegas'")
                    .all()
                    .empty();
  if (!table) return std::nullopt;
  auto rows = c.query("SELECT Nombre FROM bodegas WHERE Empresa = :Empresa AND Nombre = :Nombre")
                  .bind("Empresa", empresa)
                  .bind("Nombre", nombre)
                  .all();
  if (rows.empty()) return std::nullopt;
  // Returns the name as stored in the row, not the argument.
  return rows.front().text("Nombre");
}

bool warehouseHasMovements(db::Connection& c, std::string_view nombre) {
  // Looks for the name in the three document columns that can hold a warehouse.
  return referenced(c, {"Bodega", "BodegaOrigen", "BodegaDestino"}, std::string(nombre), "bodegas");
}

void createWarehouse(const common::SessionContext& ctx, const std::string& nombre, const std::string& empresa) {
  db::Lease c = ctx.company();
  // The column is added before the transaction starts, because table changes commit on their own.
  // The name passes Identifier::checked before it is quoted.
  alterColumn(*c, "ADD COLUMN " + db::Identifier::checked(nombre).quoted() + std::string(kColumnType));
  try {
    db::Transaction tx = c.begin();
    tx.query("INSERT INTO bodegas (Nombre, Empresa) VALUES (:Nombre, :Empresa)")
        .bind("Nombre", nombre)
        .bind("Empresa", empresa)
        .execute();
    common::audit(tx, ctx, "CREA BODEGA", "BODEGAS", nombre);
    tx.commit();
  } catch (...) {
    alterColumn(*c, "DROP COLUMN IF EXISTS " + db::Identifier::checked(nombre).quoted());
    throw;
  }
}

void updateWarehouse(const common::SessionContext& ctx, std::int64_t id, const std::string& anterior,
                     const std::string& nombre, const std::string& empresa) {
  db::Lease c = ctx.company();
  // A change of company alone touches no column. Only a new name renames it.
  bool renamed = anterior != nombre;
  if (renamed) alterColumn(*c, change(anterior, nombre));
  try {
    db::Transaction tx = c.begin();
    tx.query("UPDATE bodegas SET Nombre = :Nombre, Empresa = :Empresa WHERE Id = :Id")
        .bind("Nombre", nombre)
        .bind("Empresa", empresa)
        .bind("Id", id)
        .execute();
    common::audit(tx, ctx, "EDITA BODEGA", "BODEGAS", nombre);
    tx.commit();
  } catch (...) {
    // Renames the column from the new name back to the old one, reversing the earlier rename.
    if (renamed) alterColumn(*c, change(nombre, anterior));
    throw;
  }
}

void deleteWarehouse(const common::SessionContext& ctx, std::int64_t id, const std::string& nombre) {
  db::Lease c = ctx.company();
  {
    // The block ends the transaction, so the row and its audit entry are committed before the
    // column is dropped.
    db::Transaction tx = c.begin();
    tx.query("DELETE FROM bodegas WHERE Id = :Id").bind("Id", id).execute();
    common::audit(tx, ctx, "ELIMINA BODEGA", "BODEGAS", nombre);
    tx.commit();
  }
  // The column may be gone already; a name that was never a valid column has none.
  if (db::Identifier::isValid(nombre))
    alterColumn(*c, "DROP COLUMN IF EXISTS " + db::Identifier::checked(nombre).quoted());
}

}  // namespace masterdata
