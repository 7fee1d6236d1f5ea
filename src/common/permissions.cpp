/*
 * Defines how permission strings are read and built. Position k grants access when character k-1
 * is '1'. The file also holds the editor's labels and fixed profiles given as inclusive position
 * ranges. It builds the 100-character string of a profile and the 250-character string of an
 * editor selection.
 */
#include "common/permissions.h"

namespace perm {

bool allowed(std::string_view permisos, int position) {
  // Positions below 1 or past the end of the string deny access. For example, position 3 in "1101"
  // reads '0' and is denied.
  return position >= 1 && static_cast<std::size_t>(position) <= permisos.size() &&
         permisos[position - 1] == '1';
}

// Listed in the Permission enum's order: index k-1 is the label of permission k.
const std::array<std::string_view, kCount> kLabels = {
    "Ver  y crear empresas", "Editar empresas", "Eliminar empresas", "Cambiar de empresa",
    "Cambiar de sucursal", "Ver y crear usuarios", "Editar usuarios", "Eliminar usuarios",
    "Gestionar permisos", "Ver informes de usuarios", "Ver y crear  productos",
    "Importar productos desde Excel", "Editar productos", "Eliminar productos",
    "Ver informes de productos", "Ver y crear almacenes y bodegas", "Editar almacenes y bodegas",
    "Eliminar almacenes y bodegas", "Establecer almacen o bodega predeterminada",
    "Ver y crear entrada de productos EP", "Editar entrada de productos EP",
    "Ver y crear salida de productos SP", "Editar salida de productos SP",
    "Ver y crear ajustes de inventario AJ", "Editar ajustes de inventario AJ",
    "Ver y crear traslados entre almacenes y bodegas TR",
    "Editar traslados entre almacenes y bodegas TR", "Ver reporte de rotación",
    "Ver kárdex de productos", "Ver productos agotados", "Ver productos próximos a agotarse",
    "Ver y crear órdenes de compra OC", "Editar órdenes de compra OC", "Reconstruír inventario",
    "Ver y crear proveedores", "Editar proveedores", "Eliminar proveedores",
    "Ver productos de proveedores", "Ver y crear remisiones de compra RC",
    "Editar remisiones de compra RC", "Ver y crear facturas de compra FC",
    "Editar faturas de compra FC", "Ver y crear devoluciones DV", "Editar devoluciones DV",
    "Consultar cartera por pagar", "Crear pagos a proveedores", "Ver y crear clientes",
    "Editar clientes", "Eliminar clientes", "Cambiar precios de venta", "Aplicar descuentos",
    "Ver y crear cotizaciones CT", "Editar cotizaciones CT", "Ver y órdenes de pedido PD",
    "Editar órdenes de pedido PD", "Ver y crear remisiones de venta RV",
    "Editar remisiones de venta RV", "Ver y crear facturas de venta FV",
    "Editar faturas de venta FV", "Consultar cartera por cobrar", "Crear pagos de clientes",
    "Ver y crear comprobantes de egreso", "Editar comprobantes de egreso",
    "Ver y crear comprobantes de ingreso", "Editar comprobantes de ingreso", "Ver arqueo de caja",
    "Ver y crear plan único contable PUC", "Editar plan único contable PUC",
    "Eliminar plan único contable PUC", "Administrar centros de costo", "Administrar bancos",
    "Parametrizar contabilidad", "Ver cheques y consignaciones pendientes",
    "Ver y crear asientos contables de comprobantes (Contabilizar procesos)",
    "Editar y eliminar asientos contables", "Importar asientos contables",
    "Ver informe de auditoría de usuarios", "Ver informe de pérdidas y ganancias P&G",
};

// Ranges are 1-based and inclusive. "Gerente" gets 1 and 4..100, so of the first five it lacks
// only positions 2 and 3, editing and deleting empresas. "Maestro" sets all 100 positions.
const std::vector<Profile> kProfiles = {
    {"Maestro", {{1, 100}}},
    {"Gerente", {{1, 1}, {4, 100}}},
    {"Subgerente", {{1, 1}, {4, 6}, {8, 8}, {10, 13}, {15, 17}, {19, 100}}},
    {"Jefe administrativo", {{4, 13}, {15, 15}}},
    {"Auxiliar administrativo", {{4, 7}, {10, 11}, {13, 13}, {15, 15}}},
    {"Jefe inventarios", {{11, 11}, {13, 13}, {15, 34}}},
    {"Auxiliar inventarios",
     {{11, 11}, {13, 13}, {15, 16}, {20, 20}, {22, 22}, {24, 24}, {26, 26}, {28, 32}, {34, 34}}},
    {"Jefe compras", {{35, 46}}},
    {"Auxiliar compras", {{35, 36}, {38, 39}, {41, 41}, {43, 43}, {45, 46}}},
    {"Jefe ventas", {{47, 61}}},
    {"Auxiliar ventas", {{47, 48}, {50, 52}, {54, 54}, {56, 56}, {58, 58}, {60, 61}}},
    {"Asesor comercial", {{52, 52}, {54, 54}, {60, 61}}},
    {"Cajero", {{56, 56}, {58, 58}, {60, 62}, {64, 64}, {66, 66}}},
    {"Jefe tesorería", {{45, 46}, {60, 66}}},
    {"Auxiliar tesorería", {{45, 46}, {60, 62}, {64, 64}, {66, 66}}},
};

std::optional<std::string> profileString(std::string_view name) {
  for (const Profile& profile : kProfiles) {
    if (profile.name != name) continue;
    // Each range is written into a 100-character string of '0', so ranges must stay within 1..100.
    // For example, "Cajero" sets 56, 58, 60 to 62, 64 and 66.
    std::string text(100, '0');
    for (auto [from, to] : profile.ranges)
      for (int k = from; k <= to; ++k) text[k - 1] = '1';
    return text;
  }
  // An unknown profile name gives nullopt.
  return std::nullopt;
}

std::string selectionString(const std::array<bool, kCount>& selected) {
  // Only the first 78 characters carry the selection. Positions 79 to 250 stay blank, and
  // allowed() reads a blank as denied.
  std::string text(250, ' ');
  for (int k = 0; k < kCount; ++k) text[k] = selected[k] ? '1' : '0';
  return text;
}

}  // namespace perm
