/*
 * Holds, in one constant table, the screen texts and the edit permission of the four movement
 * document codes, and returns the row for a code by linear search. The returned references point
 * into static storage, so they stay valid for the life of the program, which lets the screens keep
 * them as members.
 */
#include "inventory/movement_screen_kinds.h"

#include <array>
#include <stdexcept>
#include <string>

#include "common/permissions.h"

namespace inventory {

namespace {

// Lookup returns the first row whose code matches.
constexpr std::array kScreens = {
    MovementScreen{"EP", "Administración de entradas de productos",
                   perm::EditarEntradas, "Nueva entrada de productos", "Editar entrada de productos", "Entradas",
                   "Buscar una entrada de productos", "EXPORTA ENTRADA DE PRODUCTOS A EXCEL",
                   "-Listado entradas de productos.xls"},
    MovementScreen{"SP", "Administración de salidas de productos",
                   perm::EditarSalidas, "Nueva salida de productos", "Editar salida de productos", "Salidas",
                   "Buscar una salida de productos", "EXPORTA SALIDA DE PRODUCTOS A EXCEL",
                   "-Listado salidas de productos.xls"},
    MovementScreen{"AJ", "Administración de ajustes de inventario",
                   perm::EditarAjustes, "Nuevo ajuste de inventario", "Editar ajuste de inventario", "Ajustes",
                   "Buscar un ajuste de inventario", "EXPORTA AJUSTES DE INVENTARIO A EXCEL",
                   "-Listado ajustes de inventario.xls"},
    MovementScreen{"TR", "Administración de traslados de productos",
                   perm::EditarTraslados, "Nuevo traslado de productos", "Editar traslado de productos", "Traslados",
                   "Buscar un traslado de productos", "EXPORTA TRASLADO DE PRODUCTOS A EXCEL",
                   "-Listado de traslados.xls"},
};

}  // namespace

// The match is exact and case-sensitive: "ep" throws like any unknown code.
const MovementScreen& movementScreen(std::string_view codigo) {
  for (const MovementScreen& p : kScreens)
    if (p.codigo == codigo) return p;
  throw std::invalid_argument("no movement document has the code " + std::string(codigo));
}

}  // namespace inventory
