// masterdata/components_scales.h — the rows that hang from a product: its components (a
// composite product's bill of materials, from which its cost follows) and its quantity price
// scales. Each write goes with its audit row, and a component's with the parent's new cost,
// in one transaction.
//
//   auto cantidad = masterdata::typedNumber(eCantidad.text(), masterdata::Sign::Positive);
//   if (!cantidad.refusal.empty()) return ui::error(*this, cantidad.refusal);
//   auto saved = masterdata::saveComponent(ctx, {.padre = plu, .hijo = hijo, .cantidad = cantidad.value});
//   if (!saved.refusal.empty()) return ui::error(*this, saved.refusal);
//   ponerCosto(saved.costo);
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace masterdata {

// A component code that names no product.
inline constexpr const char* kUnknownPlu = "No existen productos identificados con este código PLU";

// What a typed number may be: a component's quantity is above zero; a scale's bounds and
// price are zero or more.
enum class Sign { Positive, NotNegative };

struct TypedNumber {
  double value = 0;
  std::string refusal;  // shown after "ERROR: "; empty when the text is an acceptable number
};
// The text as the boxes write amounts ("1.500,50", "2", "0.5"). An empty text reads 0.
TypedNumber typedNumber(std::string_view text, Sign sign);

// The name of the product whose PLU is exactly plu; nothing when there is none.
std::optional<std::string> productNameByPlu(db::Connection& c, const std::string& plu);

// The parent's cost from its components (quantity times each component's cost, to the cent;
// 0 without components), written into its product row. The caller holds the transaction.
double recomputeCost(db::Transaction& tx, const std::string& padre);

struct Component {
  std::int64_t id = 0;  // 0: a new row
  std::string padre;    // the composite product's PLU
  std::string hijo;     // the component's PLU
  double cantidad = 0;  // per unit of the parent, above zero
};

struct ComponentWrite {
  std::string refusal;  // shown after "ERROR: "; nothing was written when it is not empty
  double costo = 0;     // the parent's cost after the write
};

// Inserts or updates the row (its Nombre copied from the component product), with its audit
// row and the parent's cost. Refused: a parent or row that no longer exists, a component
// code that names no product, a product as its own component.
ComponentWrite saveComponent(const common::SessionContext& ctx, const Component& component);
// Deletes the parent's row id with its audit row and the parent's new cost.
ComponentWrite deleteComponent(const common::SessionContext& ctx, const std::string& padre, std::int64_t id);

struct Scale {
  std::int64_t id = 0;  // 0: a new row
  std::string plu;
  double minimo = 0, maximo = 0, precioPublico = 0;
};

// Inserts or updates the row with its audit row; returns the refusal (shown after "ERROR: "),
// empty when written. Refused: a product or row that no longer exists, a minimum above the
// maximum.
std::string saveScale(const common::SessionContext& ctx, const Scale& scale);
// Deletes the product's row id with its audit row; returns the refusal, empty when deleted.
std::string deleteScale(const common::SessionContext& ctx, const std::string& plu, std::int64_t id);

}  // namespace masterdata
