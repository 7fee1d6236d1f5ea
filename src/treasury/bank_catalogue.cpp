/*
 * Writes, deletes and checks rows of the treasury catalogues. storeCatalogueRow and
 * deleteCatalogueRow each put the change and its audit row in one transaction on the company
 * connection. storeFromEditor wraps the store for editor windows and turns a too-long value or a
 * duplicate key into a message and false. catalogueOwners and catalogueValueTaken are reads on a
 * connection the caller supplies.
 */
#include "treasury/bank_catalogue.h"

#include "common/audit.h"
#include "common/choice_items.h"
#include "common/input_errors.h"
#include "common/row_statement.h"
#include "common/user_binding.h"
#include "db/error.h"
#include "db/identifier.h"
#include "ui/message.h"

namespace treasury {

std::optional<std::int64_t> storeCatalogueRow(const common::SessionContext& ctx, const CatalogueRow& row) {
  common::RowStatement statement(row.tabla);
  for (const auto& [columna, valor] : row.campos) statement.set(columna, valor);
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  std::int64_t id = row.id;
  try {
    if (id == 0) {
      statement.insert(tx).execute();
      // LAST_INSERT_ID is per connection, so reading it in the same transaction gives this
      // insert's Id.
      id = tx.query("SELECT LAST_INSERT_ID() AS Id").one().integer("Id");
    } else {
      statement.update(tx, "Id = :IdFila").bind("IdFila", id).execute();
    }
  } catch (const db::Error& e) {
    // Returns before the audit row and the commit, so a refused value commits nothing. Any other
    // database error propagates.
    if (db::isDuplicateKey(e)) return std::nullopt;
    throw;
  }
  // Written in the transaction after the row, so it is committed only together with it.
  common::audit(tx, ctx, row.accion, row.modulo, row.afectado);
  tx.commit();
  return id;
}

bool storeFromEditor(ui::Form& editor, const CatalogueRow& row, const std::string& duplicado) {
  std::optional<std::int64_t> id;
  try {
    id = storeCatalogueRow(common::context(editor.session()), row);
  } catch (const db::Error& e) {
    // Only an error that tooLong recognises becomes a message. Every other db::Error goes on to
    // the caller.
    auto text = common::tooLong(e);
    if (!text) throw;
    ui::error(editor, *text);
    return false;
  }
  if (!id) ui::error(editor, duplicado);
  return id.has_value();
}

void deleteCatalogueRow(const common::SessionContext& ctx, const std::string& tabla, std::int64_t id,
                        const std::string& accion, const std::string& modulo, const std::string& afectado) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // The table name is checked and quoted before it is spliced in. The Id is bound.
  tx.query("DELETE FROM " + db::Identifier::checked(tabla).quoted() + " WHERE Id = :Id").bind("Id", id).execute();
  common::audit(tx, ctx, accion, modulo, afectado);
  tx.commit();
}

Owners catalogueOwners(db::Connection& c) {
  // Id > 0 leaves out the row with Id 0. Branches are grouped by name, so a name several branches
  // share appears once, placed by its lowest Id.
  return {common::columnItems(c.query("SELECT RazonSocial FROM empresas WHERE Id > 0 ORDER BY Id"), {"Seleccione"}),
          common::columnItems(c.query("SELECT Nombre FROM sucursales WHERE Id > 0 GROUP BY Nombre ORDER BY MIN(Id)"),
                              {std::string(common::kUnbound)})};
}

bool catalogueValueTaken(db::Connection& c, const std::string& tabla, const std::string& columna,
                         const std::string& valor, std::int64_t exceptId) {
  // The row being edited passes its own Id, so its current value does not count as taken.
  return c.query("SELECT COUNT(*) AS n FROM " + db::Identifier::checked(tabla).quoted() + " WHERE " +
                 db::Identifier::checked(columna).quoted() + " = :Valor AND Id <> :Id")
             .bind("Valor", valor)
             .bind("Id", exceptId)
             .one()
             .integer("n") > 0;
}

}  // namespace treasury
