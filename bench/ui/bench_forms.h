// Forms shaped like the application's: a main window with its top bar and a list screen.
#pragma once
#include <memory>

#include "ui/ui.h"

namespace bench {

// The main window with its top bar, made of labels and images inside pBarra, plus info labels, a
// search group and an action button. bAccion and eBusqueda are what feed touch.
class TBenchMainForm : public ui::Form {
 public:
  explicit TBenchMainForm(ui::Session& session);

  // pBarra is declared before the controls it hosts because members are initialised in declaration
  // order, so the labels that take pBarra as their parent find it already built.
  ui::Panel pBarra{*this, "pBarra"};
  ui::Label kVentas{pBarra, "kVentas", "Ventas"};
  ui::Label kCompras{pBarra, "kCompras", "Compras"};
  ui::Label kInventario{pBarra, "kInventario", "Inventario"};
  ui::Label kProductos{pBarra, "kProductos", "Productos"};
  ui::Label kTesoreria{pBarra, "kTesoreria", "Tesorería y caja"};
  ui::Label kEmpresas{pBarra, "kEmpresas", "Empresas"};
  ui::Label kUsuarios{pBarra, "kUsuarios", "Usuarios"};
  ui::Label kMas{pBarra, "kMas", "Más"};
  // The constructor hides this label.
  ui::Label kContabilidad{pBarra, "kContabilidad", "Contabilidad (Beta)"};
  ui::Image iSoporte{pBarra, "iSoporte"};
  ui::Image iCerrarSesion{pBarra, "iCerrarSesion"};
  ui::Label kInfoFecha{*this, "kInfoFecha"};
  ui::Label kInfoEmpresa{*this, "kInfoEmpresa"};
  ui::Label kInfoUsuario{*this, "kInfoUsuario"};
  ui::Image iBanner{*this, "iBanner"};
  ui::GroupBox gBusqueda{*this, "gBusqueda"};
  ui::Edit eBusqueda{gBusqueda, "eBusqueda"};
  ui::Image iBuscar{gBusqueda, "iBuscar"};
  ui::Image iCerrarBusqueda{gBusqueda, "iCerrarBusqueda"};
  ui::Button bAccion{*this, "bAccion", "Acción"};
  // Both timers are created disabled at 250 ms, and nothing in these forms enables them.
  ui::Timer tAbreEmpresas{*this, "tAbreEmpresas", std::chrono::milliseconds(250), ui::Timer::Disabled};
  ui::Timer timerAuxiliar{*this, "timerAuxiliar", std::chrono::milliseconds(250), ui::Timer::Disabled};
  // An hourly timer (3,600,000 ms), created enabled; its handler disables it after one tick.
  ui::Timer tInformaFecha{*this, "tInformaFecha", std::chrono::milliseconds(3600000)};
  // Counts the calls to touch; whether it is odd or even picks kInfoEmpresa's font colour.
  long count = 0;

 private:
  void touch();
};

class TBenchListForm : public ui::Form {
 public:
  explicit TBenchListForm(ui::Session& session);

  ui::Label kTitulo{*this, "kTitulo", "Listado"};
  ui::Image iNuevo{*this, "iNuevo"};
  ui::Image iEditar{*this, "iEditar"};
  ui::Image iBuscar{*this, "iBuscar"};
  ui::Image iEliminar{*this, "iEliminar"};
  ui::Image iImprimir{*this, "iImprimir"};
  ui::Image iExportar{*this, "iExportar"};
  ui::Image iSalir{*this, "iSalir"};
  ui::Edit eBuscar{*this, "eBuscar"};
  // Gets 20 rows from tCargar, or a table set directly through setSource by the grid benchmark.
  ui::Grid gListado{*this, "gListado"};
  ui::Label kRegistros{*this, "kRegistros"};
  ui::GroupBox gHerramientas{*this, "gHerramientas", "Herramientas"};
  ui::Label kExportar{gHerramientas, "kExportar", "Exportar a Excel"};
  ui::Label kImportar{gHerramientas, "kImportar", "Importar datos"};
  ui::Label kPermisos{gHerramientas, "kPermisos", "Permisos"};
  // Created enabled; its first tick loads the grid and turns the timer off.
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};
};

// A session start that opens the main window (and the list, when withList).
void startMain(ui::Session& session);
// Opens the main window first, then the list form.
void startMainAndList(ui::Session& session);

// Rows Codigo, Nombre, Precio, Fecha of a list.
std::shared_ptr<ui::Table> listRows(std::size_t count);

}  // namespace bench
