// treasury/bank_catalogue.h — storing a row of the small catalogues of the treasury (bank
// accounts, cost centres): the row and its audit row in one transaction, a value another row
// holds under the table's unique key told apart from any other failure.
//
//   auto id = treasury::storeCatalogueRow(ctx, {.tabla = "bancos", .id = 0, .campos = campos,
//                                                .accion = "CREA CUENTA BANCARIA", .modulo = "BANCOS",
//                                                .afectado = numero + "-" + banco});
//   if (!id) return rechazarDuplicado();
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/session_context.h"
#include "db/connection.h"
#include "db/value.h"
#include "ui/form.h"

namespace treasury {

struct CatalogueRow {
  std::string tabla;
  std::int64_t id = 0;  // 0: a new row
  std::vector<std::pair<std::string, db::Value>> campos;
  std::string accion, modulo, afectado;  // the audit row
};

// The stored row's Id; nullopt when the unique key refused the value (another session may have
// stored it since the screen checked). Other failures throw db::Error.
std::optional<std::int64_t> storeCatalogueRow(const common::SessionContext& ctx, const CatalogueRow& row);

// The same from an editor: a value too long for its column is told to the user (false), as is
// a value another row holds (the editor's own message, duplicado, then false).
bool storeFromEditor(ui::Form& editor, const CatalogueRow& row, const std::string& duplicado);

// Deletes the row with its audit row.
void deleteCatalogueRow(const common::SessionContext& ctx, const std::string& tabla, std::int64_t id,
                        const std::string& accion, const std::string& modulo, const std::string& afectado);

// The owners a catalogue row may name: "Seleccione" and every company; "Todas" and every
// branch name.
struct Owners {
  std::vector<std::string> empresas, sucursales;
};
Owners catalogueOwners(db::Connection& c);

// Whether a row other than exceptId holds the value in the column.
bool catalogueValueTaken(db::Connection& c, const std::string& tabla, const std::string& columna,
                         const std::string& valor, std::int64_t exceptId);

}  // namespace treasury
