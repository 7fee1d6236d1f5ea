// server/TMainMenuForm.h — the session's main window: top bar with the module menus, the
// information line, the login panel until login, and the session context every screen reads.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/session_context.h"
#include "db/row.h"
#include "ui/ui.h"

class TMainMenuForm : public common::MainWindow {
 public:
  explicit TMainMenuForm(ui::Session& session);

  // Before the first show: the settings of the site and the browser's remembered choices.
  void start(std::shared_ptr<const common::Site> site);

  // The login panel accepted the user: shows the top bar and opens user, company and branch.
  void entrar();

  // How a newly current company picks its branch.
  enum class BranchChoice {
    Quiet,      // the remembered or first branch, no selector (another selector comes first)
    Automatic,  // the selector when the remembered branch is gone or there are several
    Always,     // the selector for every unbound user (after a company was chosen)
  };
  // The company's opening steps: context fields, information line, cookies and the branch. The row must be a company of the session's account.
  void abrirEmpresa(db::Row empresa, BranchChoice choice);
  // The branch must belong to the current company.
  void abrirSucursal(db::Row sucursal);

  // Closes the session row; logout, browser close and time-out all come here.
  void cerrarRegistro();

  ui::Panel pBarra{*this, "pBarra"};
  ui::Label kVentas{pBarra, "kVentas", "Ventas"};
  ui::Label kCompras{pBarra, "kCompras", "Compras"};
  ui::Label kInventario{pBarra, "kInventario", "Inventario"};
  ui::Label kProductos{pBarra, "kProductos", "Productos"};
  ui::Label kTesoreria{pBarra, "kTesoreria", "Tesorería y caja"};
  ui::Label kEmpresas{pBarra, "kEmpresas", "Empresas"};
  ui::Label kUsuarios{pBarra, "kUsuarios", "Usuarios"};
  ui::Label kMas{pBarra, "kMas", "Más"};
  ui::Label kContabilidad{pBarra, "kContabilidad", "Contabilidad (Beta)"};
  ui::Image iSoporte{pBarra, "iSoporte"};
  ui::Image iCerrarSesion{pBarra, "iCerrarSesion"};
  ui::Label kInfoFecha{pBarra, "kInfoFecha"};
  ui::Label kInfoEmpresa{pBarra, "kInfoEmpresa"};
  ui::Label kInfoUsuario{pBarra, "kInfoUsuario"};
  ui::Image iBanner{*this, "iBanner"};
  // The quick search: finds one third party or product and opens its editor.
  ui::Image imagenBuscar{pBarra, "imagenBuscar"};
  ui::GroupBox grupoBusqueda{*this, "grupoBusqueda", "Búsqueda rápida"};
  ui::Edit editBuscar{grupoBusqueda, "editBuscar"};
  ui::Button botonDocumento{grupoBusqueda, "botonDocumento", "Documento"};
  ui::Button botonTercero{grupoBusqueda, "botonTercero", "Proveedor/Cliente"};
  ui::Button botonProducto{grupoBusqueda, "botonProducto", "Producto/Servicio"};
  ui::Image imagenCerrar{grupoBusqueda, "imagenCerrar"};
  ui::Timer tAbreEmpresas{*this, "tAbreEmpresas", std::chrono::milliseconds(250), ui::Timer::Disabled};
  ui::Timer tInformaFecha{*this, "tInformaFecha", std::chrono::milliseconds(3600000)};

 private:
  void UniFormShow();
  void placeLoginPanel();
  void tAbreEmpresasTimer();
  void abrirEmpresaInicial();
  void abrirPendientes();
  void cerrarSinEmpresa(const std::string& motivo);
  void abrirSucursalDeEmpresa(BranchChoice choice);
  void revisarBodega();
  void mostrarEmpresa();
  void iCerrarSesionClick();
  void sessionClosed();
  void timerAuxiliarTimer();
  void abrirMenu(std::string_view modulo, const ui::Label& etiqueta);
  void prepararBusqueda();
  std::optional<std::string> textoBusqueda();
  void botonDocumentoClick();
  void botonTerceroClick();
  void botonProductoClick();
  void layout();
};
