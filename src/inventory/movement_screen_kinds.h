// inventory/movement_screen_kinds.h — what the listings and editors of the four movement
// documents say and check, one row per document code. What the rules need (tables, titles,
// audit texts) is inventory::movementKind's.
//
//   const inventory::MovementScreen& p = inventory::movementScreen("EP");
//   setCaption(std::string(p.tituloListado));   // "Administración de entradas de productos"
#pragma once
#include <string_view>

namespace inventory {

struct MovementScreen {
  std::string_view codigo;           // "EP", "SP", "AJ", "TR"
  std::string_view tituloListado;    // "Administración de entradas de productos"
  int permisoEditar;                 // position of the edit permission
  std::string_view tituloNuevo;      // "Nueva entrada de productos"
  std::string_view tituloEditar;     // "Editar entrada de productos"
  std::string_view modoBusqueda;     // "Entradas": also the product consult's opener
  std::string_view tituloBusqueda;   // "Buscar una entrada de productos"
  std::string_view accionExportar;   // "EXPORTA ENTRADA DE PRODUCTOS A EXCEL"
  std::string_view sufijoExportar;   // "-Listado entradas de productos.xls"
};

// Throws std::invalid_argument for any other code.
const MovementScreen& movementScreen(std::string_view codigo);

}  // namespace inventory
