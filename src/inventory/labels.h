// inventory/labels.h — product labels: how many of each product the next print makes
// (productos.CantidadEtiquetas), the letter code of their prices, and the label rows.
//
//   inventory::codigoPrecio(12500)          // "MUIOO"
//   inventory::cantidadEtiquetas("3")       // 3; "3.5", "-1", "1000": nullopt
//   report::Dataset filas = inventory::filasEtiquetas(ctx);   // one row per label
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/session_context.h"
#include "report/dataset.h"

namespace inventory {

// One letter per digit: 1=M 2=U 3=R 4=C 5=I 6=E 7=L 8=A 9=G 0=O. Fixed: people read printed
// labels back with it.
inline constexpr std::string_view kClavePrecios = "MURCIELAGO";
inline constexpr int kMaximoEtiquetas = 999;

// The amount as the label shows it (whole pesos, or pesos "," two-digit cents) with every
// digit replaced by its letter; the sign and the separator stay.
std::string codigoPrecio(double amount);

// A label count as typed: a whole number from 0 to kMaximoEtiquetas, else nullopt.
std::optional<int> cantidadEtiquetas(std::string_view text);

// The refusal of a count that is not one, without "ERROR: ".
std::string cantidadEtiquetasRefusal();

// Stores the counts (Plu, count) together; every count must be valid.
void guardarCantidades(const common::SessionContext& ctx, const std::vector<std::pair<std::string, int>>& cantidades);

// Sets every product's count to 0.
void limpiarSeleccion(const common::SessionContext& ctx);

// One row per label of every product whose count is above 0, built in the session's work
// table: Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, the four amounts (Costo,
// PrecioPublico, PrecioCredito, PrecioMayorista) and their codes (CostoEncriptado, ...), the
// product's QR picture (Imagen, empty when none), and Ean13: CodigoBarras when it is a valid
// EAN-13, else "" (the label then carries the Plu).
report::Dataset filasEtiquetas(const common::SessionContext& ctx);

}  // namespace inventory
