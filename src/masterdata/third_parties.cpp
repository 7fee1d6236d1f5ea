/*
 * Implements the terceros rules. The list a role sees is the whole table minus rows whose
 * Categoria contains the other role's word. Number and email checks count any row holding the
 * value. Audit action and module texts are built from the role word. Each write leases a company
 * connection and runs one transaction that writes the row, then an audit row naming
 * "<NumeroIdentificacion>-<Nombre>", then commits.
 */
#include "masterdata/third_parties.h"

#include <cctype>

#include "common/audit.h"
#include "common/row_statement.h"
#include "common/text_case.h"
#include "db/transaction.h"

namespace masterdata {

namespace {

// Later duplicates of a column win; a missing number or name leaves its part empty, e.g.
// "900123-".
std::string afectado(const ThirdPartyFields& fields) {
  std::string numero, nombre;
  for (const auto& [column, value] : fields) {
    if (column == "NumeroIdentificacion") numero = value.text();
    if (column == "Nombre") nombre = value.text();
  }
  return numero + "-" + nombre;
}

common::RowStatement thirdPartyRow(const ThirdPartyFields& fields) {
  common::RowStatement row("terceros");
  for (const auto& [column, value] : fields) row.set(column, value);
  return row;
}

// The statement must carry a :Variable placeholder; any returned row means taken.
bool valueTaken(const common::SessionContext& ctx, const char* sql, const std::string& value) {
  return !ctx.company()->query(sql).bind("Variable", value).all().empty();
}

}  // namespace

// Every role but "Proveedor", including "Persona", gets "%Proveedor%".
std::string otherRolePattern(std::string_view rol) {
  return rol == "Proveedor" ? "%Cliente%" : "%Proveedor%";
}

// Id > 0 hides rows with non-positive Ids. A NULL Categoria makes NOT LIKE unknown, so such rows
// are hidden too.
common::SearchFilter thirdPartiesListing(std::string_view rol) {
  return {"SELECT * FROM terceros WHERE Id > 0 AND Categoria NOT LIKE :Variable",
          {{"Variable", otherRolePattern(rol)}},
          "Id"};
}

db::Table thirdPartiesFor(const common::SessionContext& ctx, std::string_view rol) {
  return common::searchRows(*ctx.company(), thirdPartiesListing(rol));
}

std::optional<db::Row> thirdParty(const common::SessionContext& ctx, const std::string& numero) {
  return ctx.company()
      ->query("SELECT * FROM terceros WHERE NumeroIdentificacion = :Variable")
      .bind("Variable", numero)
      .optional();
}

bool thirdPartyNumberTaken(const common::SessionContext& ctx, const std::string& numero) {
  return valueTaken(ctx, "SELECT Id FROM terceros WHERE NumeroIdentificacion = :Variable", numero);
}

bool thirdPartyEmailTaken(const common::SessionContext& ctx, const std::string& correo) {
  return valueTaken(ctx, "SELECT Id FROM terceros WHERE CorreoElectronico = :Variable LIMIT 1", correo);
}

// Lowercases only the first byte: "Cliente" becomes "cliente".
std::string roleInText(std::string_view rol) {
  std::string out(rol);
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// Adds "s" after a final plain vowel and "es" otherwise: "cliente" becomes "clientes", "proveedor"
// becomes "proveedores".
std::string rolePlural(std::string_view rol) {
  std::string out = roleInText(rol);
  bool vocal = !out.empty() && std::string_view("aeiou").find(out.back()) != std::string_view::npos;
  return out + (vocal ? "s" : "es");
}

// Quick creation always names a module, while a normal save names one only for Cliente or
// Proveedor: saveAudit("Persona", false, false) gives {"EDITA PERSONA", ""}.
ThirdPartyAudit saveAudit(std::string_view rol, bool creando, bool rapido) {
  std::string mayusculas = common::upperCase(rol);
  std::string modulo;
  if (rapido)
    modulo = common::upperCase(rolePlural(rol));
  else if (rol == "Cliente")
    modulo = "CLIENTES";
  else if (rol == "Proveedor")
    modulo = "PROVEEDORES";
  return {(creando ? "CREA NUEVO " : "EDITA ") + mayusculas, modulo};
}

std::int64_t createThirdParty(const common::SessionContext& ctx, const ThirdPartyFields& fields,
                              const ThirdPartyAudit& audit) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  thirdPartyRow(fields).insert(tx).execute();
  // Read on the same lease before commit, so it is this insert's Id.
  auto id = static_cast<std::int64_t>(c->lastInsertId());
  common::audit(tx, ctx, audit.accion, audit.modulo, afectado(fields));
  tx.commit();
  return id;
}

bool updateThirdParty(const common::SessionContext& ctx, std::int64_t id, const ThirdPartyFields& fields,
                      const ThirdPartyAudit& audit) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The lock keeps a concurrent delete out until commit; a missing row returns before any write.
  if (!tx.query("SELECT Id FROM terceros WHERE Id = :Id FOR UPDATE").bind("Id", id).optional()) return false;
  thirdPartyRow(fields).update(tx, "Id = :IdTercero").bind("IdTercero", id).execute();
  common::audit(tx, ctx, audit.accion, audit.modulo, afectado(fields));
  tx.commit();
  return true;
}

void deleteThirdParty(const common::SessionContext& ctx, std::int64_t id, std::string_view rol) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  auto row = tx.query("SELECT NumeroIdentificacion, Nombre FROM terceros WHERE Id = :Id FOR UPDATE")
                 .bind("Id", id)
                 .optional();
  // Already deleted by another session: nothing to record.
  if (!row) return;
  tx.query("DELETE FROM terceros WHERE Id = :Id").bind("Id", id).execute();
  // Here the module is always the role's plural in upper case, unlike saveAudit's normal save.
  common::audit(tx, ctx, "ELIMINA " + common::upperCase(rol), common::upperCase(rolePlural(rol)),
                row->text("NumeroIdentificacion") + "-" + row->text("Nombre"));
  tx.commit();
}

}  // namespace masterdata
