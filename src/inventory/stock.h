// inventory/stock.h — the one rule by which documents move quantities on hand. Nothing else
// writes a warehouse column of productos (the warehouse screen only adds, renames and drops
// them).
//
//   db::Transaction tx = c.begin();
//   auto bodega = inventory::Warehouse::of(tx, ctx.empresa(), linea.bodega);   // nullopt: refuse
//   if (!inventory::restrictionAllows(tx, restringir, plu, *bodega, cantidad)) return refuse(...);
//   inventory::move(tx, {plu, *bodega, cantidad, inventory::Direction::Out});
//   inventory::markUnit(tx, codigo, inventory::MarkColumn::Salida, "FV-12");
//   tx.commit();
//
// Every change is relative (col = col + ?), inside the caller's transaction, so two sessions
// moving one product never lose each other's change; the line row, its movement, its unit
// mark and the totals commit together or not at all.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "db/identifier.h"
#include "db/transaction.h"

namespace inventory {

// "Producto terminado", "Producto fabricado", "Componente venta", "Ingrediente venta" and
// "Producto de alquiler": only these types move stock.
bool isStockTracked(std::string_view tipo);
// The same test in SQL, on the product aliased `p`: "BINARY p.Tipo IN (...)".
std::string stockTrackedCondition();

// A warehouse of the account, checked against bodegas: the only way to name a quantity column.
class Warehouse {
 public:
  // The warehouse named nombre that belongs to the company; nullopt when there is none.
  static std::optional<Warehouse> of(db::Transaction& tx, std::string_view empresa, std::string_view nombre);
  const std::string& name() const { return column_.name(); }
  const db::Identifier& column() const { return column_; }

 private:
  explicit Warehouse(db::Identifier column) : column_(std::move(column)) {}
  db::Identifier column_;
};

enum class Direction { In = 1, Out = -1 };

inline Direction opposite(Direction d) { return d == Direction::In ? Direction::Out : Direction::In; }

struct Movement {
  std::string plu;
  Warehouse bodega;
  double cantidad = 0;
  Direction direction = Direction::In;
  // Purchases: the new unit cost of a simple product. A composite's components keep theirs.
  std::optional<double> costo = {};
  // Adjustments count a product's own quantity: false moves the product itself (when its type
  // is stock-tracked) even if it has components, so applying and reversing agree.
  bool explode = true;
};

// A composite product (one with componentes rows) moves its stock-tracked children, each by
// cantidad x the component's Cantidad, one level deep; any other product moves itself when
// its type is stock-tracked. Stock and the warehouse column change by the same amount.
void move(db::Transaction& tx, const Movement& movement);

// A transfer between two warehouses: the origin loses cantidad and the destination gains it,
// Stock stays. Composites and tracked types as in move; origin equal to destination changes
// nothing.
struct Transfer {
  std::string plu;
  Warehouse origen;
  Warehouse destino;
  double cantidad = 0;
};
void transfer(db::Transaction& tx, const Transfer& transfer);

// The stock restriction for an outgoing line: with the company's flag on, a "Producto
// terminado" may not leave more than its warehouse holds (equal is allowed). The product row
// is locked until the transaction ends, so a concurrent sale cannot slip between the check
// and the movement. Composites and other types are always allowed.
bool restrictionAllows(db::Transaction& tx, bool restringir, std::string_view plu, const Warehouse& bodega,
                       double cantidad);

// Serial units (productos_codigos rows with Unico = 1).
enum class MarkColumn { Entrada, Salida };

// Writes the document mark ("FV-12") on the unit typed as `codigo` when it is a serial unit
// whose mark is still empty. Returns the mark that is there already when another document
// holds the unit (nothing is written); nullopt when marked now or when the code is no
// serial unit.
std::optional<std::string> markUnit(db::Transaction& tx, std::string_view codigo, MarkColumn column,
                                    std::string_view mark);

// Said, after "ERROR: ", with the mark of the document that holds a serial unit.
inline constexpr const char* kProcesado = "Este producto ya fué procesado con ";
// Said, after "ERROR: ", where a line names no warehouse of the company.
inline constexpr const char* kSeleccioneBodega = "Seleccione la bodega a procesar";
// Said, after "ERROR: ", where the restriction refuses a line leaving the warehouse it names.
inline constexpr const char* kSinStockBodega = "No hay suficiente stock de este producto en la bodega actual";

// Empties the mark of the unit typed as `codigo`, but only where it is this document's mark:
// a unit another document holds keeps its mark.
void clearUnit(db::Transaction& tx, std::string_view codigo, MarkColumn column, std::string_view mark);

}  // namespace inventory
