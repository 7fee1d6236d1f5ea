// demo/word_lists.h — the words demo data is made of: product lines with their group, VAT
// class, kind and cost range; brands; Colombian names, streets and neighbourhoods.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace demo {

// How a product line keeps stock in the demo catalogue.
enum class Line {
  Stocked,   // quantities in the warehouse columns
  Serial,    // one productos_codigos row (Unico = 1) per unit on hand
  Kit,       // composite: components in componentes, no stock of its own
  NoStock,   // services, intangibles and items that keep no stock
};

struct ProductLine {
  std::string_view nombre;
  std::string_view grupo;
  std::string_view iva;   // "19", "5", "Excluido" or "Excento"
  std::string_view tipo;  // one of the nine product kinds
  Line line;
  std::span<const std::string_view> presentaciones;  // "" when the name needs none
  int costoMinimo, costoMaximo;                       // pesos, for the smallest presentation
};

std::span<const ProductLine> productLines();
std::span<const std::string_view> brands();         // at most 20 characters
std::span<const std::string_view> manufacturers();  // at most 20 characters

std::span<const std::string_view> firstNames();
std::span<const std::string_view> surnames();
std::span<const std::string_view> businessKinds();  // "Distribuciones", "Ferretería", ...
std::span<const std::string_view> businessNames();  // "El Progreso", "San José", ...
std::span<const std::string_view> legalForms();     // "S.A.S.", "Ltda." ...
std::span<const std::string_view> streetKinds();    // "Calle", "Carrera", ...
std::span<const std::string_view> neighbourhoods();
std::span<const std::string_view> zones();
std::span<const std::string_view> sectors();        // terceros.TipoEmpresa values

// Lower-case ASCII for e-mail addresses: accents and "ñ" made plain, blanks and dots dropped.
std::string mailName(std::string_view text);

}  // namespace demo
