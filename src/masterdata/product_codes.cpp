/*
 * Adds, edits and deletes a product's extra codes on the given connection, without a transaction.
 * Edits and deletes first ask markedRefusal whether a movement has marked the unit. Code writes
 * check whether another row holds the code, then run inside guarded, so a duplicate key raised
 * meanwhile comes back as the same refusal. Every statement also matches Plu, so an id belonging
 * to another product changes nothing.
 */
#include "masterdata/product_codes.h"

#include "db/error.h"

namespace masterdata {

namespace {
constexpr const char* kTomado = "Este código yá se encuentra asociado a otro producto!";
constexpr const char* kVacio = "Digite el código asociado.";

// The row id is left out of the search; addProductCode passes 0 so that every row counts.
bool taken(db::Connection& c, const std::string& codigo, std::int64_t id) {
  return !c.query("SELECT Plu, Codigo FROM productos_codigos WHERE Codigo = :Variable1 AND Id <> :Variable2")
              .bind("Variable1", codigo)
              .bind("Variable2", id)
              .all()
              .empty();
}

// A unit a movement has marked is named by that movement's line: changing or removing its
// code would leave the mark behind when the movement is voided.
std::string markedRefusal(db::Connection& c, const std::string& plu, std::int64_t id) {
  auto row = c.query("SELECT Entrada, Salida FROM productos_codigos WHERE Id = :Id AND Plu = :Plu")
                 .bind("Id", id)
                 .bind("Plu", plu)
                 .optional();
  // A missing row is not refused here; the later update or delete then matches no row. The marks
  // are joined as "A, B", or show just the one present.
  if (!row || (row->text("Entrada").empty() && row->text("Salida").empty())) return {};
  std::string marks = row->text("Entrada");
  if (!row->text("Salida").empty()) marks += (marks.empty() ? "" : ", ") + row->text("Salida");
  return "Este código ya tiene movimientos (" + marks + "); no se puede modificar ni eliminar.";
}

// Another session may take the code between the check and the write: the unique key decides.
template <class Write>
std::string guarded(Write write) {
  try {
    write();
  } catch (const db::Error& e) {
    // Any other database error propagates unchanged.
    if (!db::isDuplicateKey(e)) throw;
    return kTomado;
  }
  return {};
}
}  // namespace

db::Table productCodes(db::Connection& c, const std::string& plu) {
  return c.query("SELECT Id, Codigo, Unico, Entrada, Salida FROM productos_codigos WHERE Plu = :Variable ORDER BY Id")
      .bind("Variable", plu)
      .table();
}

std::string addProductCode(db::Connection& c, const std::string& plu, const std::string& codigo, bool unico) {
  // Refused before any query runs.
  if (codigo.empty()) return kVacio;
  if (taken(c, codigo, 0)) return kTomado;
  return guarded([&] {
    c.query("INSERT INTO productos_codigos (Plu, Codigo, Unico) VALUES (:Plu, :Codigo, :Unico)")
        .bind("Plu", plu)
        .bind("Codigo", codigo)
        .bind("Unico", unico)
        .execute();
  });
}

std::string updateProductCode(db::Connection& c, const std::string& plu, std::int64_t id, const std::string& field,
                              const std::string& text) {
  if (std::string refusal = markedRefusal(c, plu, id); !refusal.empty()) return refusal;
  if (field == "Unico") {
    // Any text other than "1" stores false.
    c.query("UPDATE productos_codigos SET Unico = :Unico WHERE Id = :Id AND Plu = :Plu")
        .bind("Unico", text == "1")
        .bind("Id", id)
        .bind("Plu", plu)
        .execute();
    return {};
  }
  // An unknown field throws rather than returning a refusal.
  if (field != "Codigo") throw db::Error("productos_codigos has no editable field " + field);
  if (text.empty()) return kVacio;
  if (taken(c, text, id)) return kTomado;
  return guarded([&] {
    c.query("UPDATE productos_codigos SET Codigo = :Codigo WHERE Id = :Id AND Plu = :Plu")
        .bind("Codigo", text)
        .bind("Id", id)
        .bind("Plu", plu)
        .execute();
  });
}

std::string deleteProductCode(db::Connection& c, const std::string& plu, std::int64_t id) {
  if (std::string refusal = markedRefusal(c, plu, id); !refusal.empty()) return refusal;
  c.query("DELETE FROM productos_codigos WHERE Id = :Id AND Plu = :Plu").bind("Id", id).bind("Plu", plu).execute();
  return {};
}

}  // namespace masterdata
