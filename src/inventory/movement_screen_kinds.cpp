#include "inventory/movement_screen_kinds.h"

#include <array>
#include <stdexcept>
#include <string>

#include "common/permissions.h"

namespace inventory {

namespace {

constexpr std::array kScreens = {
    MovementScreen{"EP", "Administración de entradas de productos",
                   perm::EditarEntradas, "Nueva entrada de productos", "Editar entrada de productos", "Entradas",
                   "Buscar una entrada de productos"},
    MovementScreen{"SP", "Administración de salidas de productos",
                   perm::EditarSalidas, "Nueva salida de productos", "Editar salida de productos", "Salidas",
                   "Buscar una salida de productos"},
    MovementScreen{"AJ", "Administración de ajustes de inventario",
                   perm::EditarAjustes, "Nuevo ajuste de inventario", "Editar ajuste de inventario", "Ajustes",
                   "Buscar un ajuste de inventario"},
    MovementScreen{"TR", "Administración de traslados de productos",
                   perm::EditarTraslados, "Nuevo traslado de productos", "Editar traslado de productos", "Traslados",
                   "Buscar un traslado de productos"},
};

}  // namespace

const MovementScreen& movementScreen(std::string_view codigo) {
  for (const MovementScreen& p : kScreens)
    if (p.codigo == codigo) return p;
  throw std::invalid_argument("no movement document has the code " + std::string(codigo));
}

}  // namespace inventory
