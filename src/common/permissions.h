// common/permissions.h — the permission string: one character per permission, "1" grants.
//
//   if (!perm::allowed(context.vPermisos, perm::EliminarUsuarios)) return refuse();
//
// Position k counts from 1. Any other character, or a string too short to reach k, denies.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace perm {

enum Permission : int {
  VerCrearEmpresas = 1, EditarEmpresas, EliminarEmpresas, CambiarEmpresa, CambiarSucursal,
  VerCrearUsuarios, EditarUsuarios, EliminarUsuarios, GestionarPermisos, VerInformesUsuarios,
  VerCrearProductos, ImportarProductos, EditarProductos, EliminarProductos, VerInformesProductos,
  VerCrearBodegas, EditarBodegas, EliminarBodegas, EstablecerBodegaPredeterminada,
  VerCrearEntradas, EditarEntradas, VerCrearSalidas, EditarSalidas, VerCrearAjustes, EditarAjustes,
  VerCrearTraslados, EditarTraslados, VerReporteRotacion, VerKardex, VerProductosAgotados,
  VerProductosPorAgotarse, VerCrearOrdenesCompra, EditarOrdenesCompra, ReconstruirInventario,
  VerCrearProveedores, EditarProveedores, EliminarProveedores, VerProductosProveedores,
  VerCrearRemisionesCompra, EditarRemisionesCompra, VerCrearFacturasCompra, EditarFacturasCompra,
  VerCrearDevoluciones, EditarDevoluciones, ConsultarCarteraPorPagar, CrearPagosProveedores,
  VerCrearClientes, EditarClientes, EliminarClientes, CambiarPreciosVenta, AplicarDescuentos,
  VerCrearCotizaciones, EditarCotizaciones, VerCrearPedidos, EditarPedidos,
  VerCrearRemisionesVenta, EditarRemisionesVenta, VerCrearFacturasVenta, EditarFacturasVenta,
  ConsultarCarteraPorCobrar, CrearPagosClientes, VerCrearEgresos, EditarEgresos, VerCrearIngresos,
  EditarIngresos, VerArqueoCaja, VerCrearPuc, EditarPuc, EliminarPuc, AdministrarCentrosCosto,
  AdministrarBancos, ParametrizarContabilidad, VerChequesConsignacionesPendientes,
  ContabilizarProcesos, EditarEliminarAsientos, ImportarAsientos, VerInformeAuditoria,
  VerPerdidasGanancias,
};

inline constexpr int kCount = 78;

// The one refusal every guarded action shows.
inline constexpr std::string_view kRefusal =
    "ERROR: Usted no tiene el perfil de seguridad necesario para ejecutar esta opción, consulte "
    "con el jefe administrativo";

bool allowed(std::string_view permisos, int position);

// The permission editor's labels, index 0 for permission 1, as the editor shows them after "k.".
extern const std::array<std::string_view, kCount> kLabels;

struct Profile {
  std::string_view name;
  std::vector<std::pair<int, int>> ranges;  // inclusive position ranges set to "1"
};
extern const std::vector<Profile> kProfiles;  // in the editor's order

// A profile's 100-character string; nullopt for an unknown name.
std::optional<std::string> profileString(std::string_view name);

// The editor's string for a selection of the 78 items: "1"/"0", then blanks up to 250.
std::string selectionString(const std::array<bool, kCount>& selected);

}  // namespace perm
