/*
 * Checks and writes for a company's branches in the sucursales table. The first three functions
 * return an empty string on success; otherwise they return a user message and change nothing. A
 * branch is identified in other tables by its name together with its company. That is why a name
 * must be unique within a company and cannot change, nor can the branch be deleted, once it is
 * referenced. addMainBranch inserts the 'Principal' branch inside the caller's transaction and
 * does no checks.
 */
#include "masterdata/branches.h"

#include <algorithm>
#include <iterator>

#include "common/user_binding.h"
#include "db/identifier.h"
#include "masterdata/references.h"

namespace masterdata {

namespace {

// Rows with the given Id are excluded, so a rename does not collide with itself. New branches pass
// 0 and are checked against every row whose Id is not 0.
bool nameTaken(db::Connection& c, const std::string& empresa, const std::string& nombre, std::int64_t id) {
  return !c.query("SELECT Id FROM sucursales WHERE Empresa = :Empresa AND Nombre = :Nombre AND Id <> :Id")
              .bind("Empresa", empresa)
              .bind("Nombre", nombre)
              .bind("Id", id)
              .all()
              .empty();
}

std::string taken(const std::string& nombre) {
  return "Ya existe una sucursal llamada " + nombre + " en esta empresa.";
}

bool inUse(db::Connection& c, const db::Row& branch) {
  // A branch counts as in use when a Sucursal column elsewhere holds its name for the same
  // company.
  return referenced(c, {"Sucursal"}, branch.text("Nombre"), "sucursales", branch.text("Empresa"));
}

}  // namespace

std::string addBranch(const common::SessionContext& ctx, const std::string& empresa, const std::string& nombre) {
  db::Lease c = ctx.company();
  if (nombre.empty()) return "El nombre de la sucursal es obligatorio.";
  if (std::string refusal = common::reservedNameRefusal(nombre); !refusal.empty()) return refusal;
  // Checks run in order: empty, reserved, then duplicate. The first failure is returned.
  if (nameTaken(*c, empresa, nombre, 0)) return taken(nombre);
  // The new branch copies its contact fields from the company whose RazonSocial equals empresa. If
  // no company matches, no row is inserted and the function still returns success.
  c->query("INSERT INTO sucursales (Nombre, Direccion, Barrio, Ciudad, TelefonoFijo, TelefonoMovil, "
           "CorreoElectronico, Empresa) SELECT :Nombre, Direccion, Barrio, Ciudad, TelefonoFijo, TelefonoMovil, "
           "CorreoElectronico, RazonSocial FROM empresas WHERE RazonSocial = :Empresa")
      .bind("Nombre", nombre)
      .bind("Empresa", empresa)
      .execute();
  return {};
}

std::string updateBranch(const common::SessionContext& ctx, std::int64_t id, const std::string& column,
                         const std::string& value) {
  // Only columns listed in kBranchColumns pass this check. That is what lets the column name be
  // spliced into the UPDATE below.
  if (std::find(std::begin(kBranchColumns), std::end(kBranchColumns), column) == std::end(kBranchColumns))
    return "Este dato de la sucursal no se puede editar.";
  db::Lease c = ctx.company();
  db::Row branch = c->query("SELECT Nombre, Empresa FROM sucursales WHERE Id = :Id").bind("Id", id).one();
  // The name checks run only when Nombre is actually changing; other columns, or the same name, go
  // straight to the update.
  if (column == "Nombre" && value != branch.text("Nombre")) {
    if (value.empty()) return "El nombre de la sucursal es obligatorio.";
    if (std::string refusal = common::reservedNameRefusal(value); !refusal.empty()) return refusal;
    if (nameTaken(*c, branch.text("Empresa"), value, id)) return taken(value);
    // The in-use check comes last, so a new name that is empty, reserved or taken is reported
    // first.
    if (inUse(*c, branch))
      return "La sucursal " + branch.text("Nombre") + " ya tiene datos registrados y no se le puede cambiar el nombre.";
  }
  // Only the column name is placed into the SQL text, as a checked quoted identifier. The value is
  // always bound as a parameter.
  c->query("UPDATE sucursales SET " + db::Identifier::checked(column).quoted() + " = :Valor WHERE Id = :Id")
      .bind("Valor", value)
      .bind("Id", id)
      .execute();
  return {};
}

std::string deleteBranch(const common::SessionContext& ctx, std::int64_t id) {
  db::Lease c = ctx.company();
  db::Row branch = c->query("SELECT Nombre, Empresa FROM sucursales WHERE Id = :Id").bind("Id", id).one();
  // A referenced branch is kept and its name is returned in the message; only unreferenced
  // branches are deleted.
  if (inUse(*c, branch))
    return "La sucursal " + branch.text("Nombre") + " ya tiene datos registrados y no se puede eliminar.";
  c->query("DELETE FROM sucursales WHERE Id = :Id").bind("Id", id).execute();
  return {};
}

// Inserts 'Principal' without the name checks. The row commits or rolls back with the caller's
// transaction.
void addMainBranch(db::Transaction& tx, const std::string& empresa, const BranchContact& contact) {
  tx.query("INSERT INTO sucursales (Nombre, Direccion, Barrio, Ciudad, TelefonoFijo, TelefonoMovil, "
           "CorreoElectronico, Empresa) VALUES ('Principal', :Direccion, :Barrio, :Ciudad, :TelefonoFijo, "
           ":TelefonoMovil, :CorreoElectronico, :Empresa)")
      .bind("Direccion", contact.direccion)
      .bind("Barrio", contact.barrio)
      .bind("Ciudad", contact.ciudad)
      .bind("TelefonoFijo", contact.telefonoFijo)
      .bind("TelefonoMovil", contact.telefonoMovil)
      .bind("CorreoElectronico", contact.correo)
      .bind("Empresa", empresa)
      .execute();
}

}  // namespace masterdata
