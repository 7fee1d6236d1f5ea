#include "server/users.h"

#include "common/audit.h"
#include "common/password.h"

namespace server {

namespace {

// The editable columns, in table order; names never come from outside.
constexpr std::string_view kColumns[] = {"Cargo",        "NumeroIdentificacion", "Nombre",   "Direccion",
                                         "Barrio",       "Ciudad",               "TelefonoFijo",
                                         "TelefonoMovil", "CorreoElectronico",   "Empresa",  "Sucursal"};

db::Query& bindFields(db::Query& q, const UserFields& fields) {
  for (std::string_view column : kColumns) {
    auto it = fields.find(column);
    q.bind(column, it == fields.end() ? std::string() : it->second);
  }
  return q;
}

std::string affected(const UserFields& fields) {
  return fields.at("NumeroIdentificacion") + "-" + fields.at("Nombre");
}

}  // namespace

void createUser(const common::SessionContext& ctx, const UserFields& fields, std::string_view clave) {
  std::string names, values;
  for (std::string_view column : kColumns) {
    names += std::string(column) + ", ";
    values += ":" + std::string(column) + ", ";
  }
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  db::Query q = tx.query("INSERT INTO usuarios (" + names + "Clave, Alta) VALUES (" + values + ":Clave, CURDATE())");
  bindFields(q, fields).bind("Clave", password::hash(clave)).execute();
  common::audit(tx, ctx, "CREA NUEVO USUARIO", "USUARIOS", affected(fields));
  tx.commit();
}

void updateUser(const common::SessionContext& ctx, std::string_view numero, const UserFields& fields,
                std::string_view clave) {
  std::string sets;
  for (std::string_view column : kColumns) sets += std::string(column) + " = :" + std::string(column) + ", ";
  sets += clave.empty() ? "Clave = Clave" : "Clave = :Clave";
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  db::Query q = tx.query("UPDATE usuarios SET " + sets + " WHERE NumeroIdentificacion = :Original");
  bindFields(q, fields).bind("Original", numero);
  if (!clave.empty()) q.bind("Clave", password::hash(clave));
  q.execute();
  common::audit(tx, ctx, "EDITA USUARIO", "USUARIOS", affected(fields));
  tx.commit();
}

void deleteUser(const common::SessionContext& ctx, std::string_view numero, std::string_view nombre) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  common::audit(tx, ctx, "ELIMINA USUARIO", "USUARIOS", std::string(numero) + "-" + std::string(nombre));
  tx.query("DELETE FROM permisos WHERE Usuario = :Numero").bind("Numero", numero).execute();
  tx.query("DELETE FROM fotografias WHERE Modulo = 'Usuarios' AND Enlace = :Numero").bind("Numero", numero).execute();
  tx.query("DELETE FROM usuarios WHERE NumeroIdentificacion = :Numero").bind("Numero", numero).execute();
  tx.commit();
}

bool emailTaken(const common::SessionContext& ctx, std::string_view correo) {
  return ctx.global()->query("SELECT Id FROM usuarios WHERE CorreoElectronico = :Variable").bind("Variable", correo)
      .optional().has_value();
}

bool identificationTaken(const common::SessionContext& ctx, std::string_view numero) {
  return ctx.global()->query("SELECT Id FROM usuarios WHERE NumeroIdentificacion = :Variable").bind("Variable", numero)
      .optional().has_value();
}

}  // namespace server
