/*
 * Writes users of the session's company database. Create, edit, photo replacement and delete each
 * run in one transaction together with their audit row. The two availability checks read the
 * global database instead. userRow builds the statement shared by create and update. writePhoto
 * keeps a user's photo in fotografias, keyed by 'Usuarios' and the identification number.
 */
#include "server/users.h"

#include "common/audit.h"
#include "common/password.h"
#include "common/row_statement.h"

namespace server {

namespace {

// The editable columns, in table order; names never come from outside.
constexpr std::string_view kColumns[] = {"Cargo",        "NumeroIdentificacion", "Nombre",   "Direccion",
                                         "Barrio",       "Ciudad",               "TelefonoFijo",
                                         "TelefonoMovil", "CorreoElectronico",   "Empresa",  "Sucursal"};

common::RowStatement userRow(const UserFields& fields) {
  common::RowStatement row("usuarios");
  for (std::string_view column : kColumns) {
    auto it = fields.find(column);
    // A column missing from the fields is written as an empty string, so an update clears it
    // rather than leaving it unchanged.
    row.set(column, it == fields.end() ? std::string() : it->second);
  }
  return row;
}

std::string affected(const UserFields& fields) {
  return fields.at("NumeroIdentificacion") + "-" + fields.at("Nombre");
}

void writePhoto(db::Transaction& tx, std::string_view numero, const std::string& foto) {
  // Deleting before inserting replaces the previous 'Foto' rows instead of adding another one.
  tx.query("DELETE FROM fotografias WHERE Modulo = 'Usuarios' AND Enlace = :Numero AND Tipo = 'Foto'")
      .bind("Numero", numero)
      .execute();
  tx.query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Usuarios', :Numero, :Imagen, 'Foto')")
      .bind("Numero", numero)
      .bind("Imagen", db::Blob{foto})
      .execute();
}

}  // namespace

void createUser(const common::SessionContext& ctx, const UserFields& fields, std::string_view clave,
                const std::string& foto) {
  common::RowStatement row = userRow(fields);
  row.set("Clave", password::hash(clave)).setToday("Alta");
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  row.insert(tx).execute();
  // An empty photo writes no fotografias row.
  if (!foto.empty()) writePhoto(tx, fields.at("NumeroIdentificacion"), foto);
  common::audit(tx, ctx, "CREA NUEVO USUARIO", "USUARIOS", affected(fields));
  tx.commit();
}

void updateUser(const common::SessionContext& ctx, std::string_view numero, const UserFields& fields,
                std::string_view clave) {
  common::RowStatement row = userRow(fields);
  // An empty password keeps the stored hash.
  if (!clave.empty()) row.set("Clave", password::hash(clave));
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The row is matched on the original number, so the update can change the identification itself.
  row.update(tx, "NumeroIdentificacion = :Original").bind("Original", numero).execute();
  common::audit(tx, ctx, "EDITA USUARIO", "USUARIOS", affected(fields));
  tx.commit();
}

void replaceUserPhoto(const common::SessionContext& ctx, std::string_view numero, const std::string& foto) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // FOR UPDATE locks the user row while the photo changes, and the stored number and name feed the
  // audit text.
  auto row = tx.query("SELECT NumeroIdentificacion, Nombre FROM usuarios WHERE NumeroIdentificacion = :Numero FOR UPDATE")
                 .bind("Numero", numero)
                 .one();
  writePhoto(tx, numero, foto);
  common::audit(tx, ctx, "CAMBIA FOTO DE USUARIO", "USUARIOS", row.text("NumeroIdentificacion") + "-" + row.text("Nombre"));
  tx.commit();
}

void deleteUser(const common::SessionContext& ctx, std::string_view numero, std::string_view nombre) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // Permissions and all of the user's fotografias rows are deleted before the user row, in the
  // same transaction as the audit row.
  common::audit(tx, ctx, "ELIMINA USUARIO", "USUARIOS", std::string(numero) + "-" + std::string(nombre));
  tx.query("DELETE FROM permisos WHERE Usuario = :Numero").bind("Numero", numero).execute();
  tx.query("DELETE FROM fotografias WHERE Modulo = 'Usuarios' AND Enlace = :Numero").bind("Numero", numero).execute();
  tx.query("DELETE FROM usuarios WHERE NumeroIdentificacion = :Numero").bind("Numero", numero).execute();
  tx.commit();
}

bool emailTaken(const common::SessionContext& ctx, std::string_view correo) {
  // Both checks read the global database, so a value used in any account counts as taken.
  return ctx.global()->query("SELECT Id FROM usuarios WHERE CorreoElectronico = :Variable").bind("Variable", correo)
      .optional().has_value();
}

bool identificationTaken(const common::SessionContext& ctx, std::string_view numero) {
  return ctx.global()->query("SELECT Id FROM usuarios WHERE NumeroIdentificacion = :Variable").bind("Variable", numero)
      .optional().has_value();
}

}  // namespace server
