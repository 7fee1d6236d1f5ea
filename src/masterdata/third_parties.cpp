#include "masterdata/third_parties.h"

#include <cctype>

#include "common/audit.h"
#include "common/text_case.h"
#include "db/identifier.h"
#include "db/transaction.h"

namespace masterdata {

namespace {

constexpr unsigned kDuplicateKey = 1062;

std::string afectado(const ThirdPartyFields& fields) {
  std::string numero, nombre;
  for (const auto& [column, value] : fields) {
    if (column == "NumeroIdentificacion") numero = value.text();
    if (column == "Nombre") nombre = value.text();
  }
  return numero + "-" + nombre;
}

db::Query bindAll(db::Query query, const ThirdPartyFields& fields) {
  for (const auto& [column, value] : fields) query.bind(column, value);
  return query;
}

// "`A`, `B`" for the columns, ":A, :B" for their parameters.
std::string columnList(const ThirdPartyFields& fields, bool parameters) {
  std::string out;
  for (const auto& [column, value] : fields) {
    auto name = db::Identifier::checked(column);
    out += (out.empty() ? "" : ", ") + (parameters ? ":" + name.name() : name.quoted());
  }
  return out;
}

std::string assignments(const ThirdPartyFields& fields) {
  std::string out;
  for (const auto& [column, value] : fields) {
    auto name = db::Identifier::checked(column);
    out += (out.empty() ? "" : ", ") + name.quoted() + " = :" + name.name();
  }
  return out;
}

bool valueTaken(const common::SessionContext& ctx, const char* sql, const std::string& value) {
  return !ctx.company()->query(sql).bind("Variable", value).all().empty();
}

}  // namespace

std::string otherRolePattern(std::string_view rol) {
  return rol == "Proveedor" ? "%Cliente%" : "%Proveedor%";
}

db::Table thirdPartiesFor(const common::SessionContext& ctx, std::string_view rol) {
  return ctx.company()
      ->query("SELECT * FROM terceros WHERE Id > 0 AND Categoria NOT LIKE :Variable ORDER BY Id")
      .bind("Variable", otherRolePattern(rol))
      .table();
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

std::string roleInText(std::string_view rol) {
  std::string out(rol);
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

std::string rolePlural(std::string_view rol) {
  std::string out = roleInText(rol);
  bool vocal = !out.empty() && std::string_view("aeiou").find(out.back()) != std::string_view::npos;
  return out + (vocal ? "s" : "es");
}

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
  bindAll(tx.query("INSERT INTO terceros (" + columnList(fields, false) + ") VALUES (" + columnList(fields, true) + ")"),
          fields)
      .execute();
  auto id = static_cast<std::int64_t>(c->lastInsertId());
  common::audit(tx, ctx, audit.accion, audit.modulo, afectado(fields));
  tx.commit();
  return id;
}

bool updateThirdParty(const common::SessionContext& ctx, std::int64_t id, const ThirdPartyFields& fields,
                      const ThirdPartyAudit& audit) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  if (!tx.query("SELECT Id FROM terceros WHERE Id = :Id FOR UPDATE").bind("Id", id).optional()) return false;
  bindAll(tx.query("UPDATE terceros SET " + assignments(fields) + " WHERE Id = :IdTercero"), fields)
      .bind("IdTercero", id)
      .execute();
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
  common::audit(tx, ctx, "ELIMINA " + common::upperCase(rol), common::upperCase(rolePlural(rol)),
                row->text("NumeroIdentificacion") + "-" + row->text("Nombre"));
  tx.commit();
}

bool isDuplicateKey(const db::Error& error) { return error.code() == kDuplicateKey; }

}  // namespace masterdata
