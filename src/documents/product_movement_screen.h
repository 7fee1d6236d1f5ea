// documents/product_movement_screen.h — the screen the products sold, bought and of a supplier
// reports share: their filters (each report shows the ones it has), the lookups that fill them,
// and "Generar informe", which builds the rows and prints them through the report's template.
//
//   class TVentaProductosForm : public documents::ProductMovementScreen { ... };
//
// Leaving the screen, however it is left, drops its work table.
#pragma once
#include <chrono>
#include <string>

#include "documents/product_movement_report.h"
#include "ui/ui.h"

namespace documents {

// What tells one report screen from another.
struct MovementScreenLook {
  Movimiento movimiento;
  std::string caption, titulo;
  std::string plantilla;  // the template's name, also the viewer's title
  std::string opener;     // who opens the lookups, as they record it
  ui::Key teclaProducto;  // the product lookup's key
  std::string terceroDesconocido;  // the warning for an unknown third party
};

class ProductMovementScreen : public ui::Form {
 public:
  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Label labelCodigo{*this, "labelCodigo", "Código producto:"};
  ui::Edit editCodigo{*this, "editCodigo", std::string("Todos")};
  ui::Button botonProducto{*this, "botonProducto", "Consulta rápida de productos"};
  ui::Label labelGrupo{*this, "labelGrupo", "Grupo:"};
  ui::Combo comboGrupo{*this, "comboGrupo"};
  ui::Label labelMarca{*this, "labelMarca", "Marca:"};
  ui::Combo comboMarca{*this, "comboMarca"};
  ui::Label labelFabricante{*this, "labelFabricante", "Fabricante:"};
  ui::Combo comboFabricante{*this, "comboFabricante"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega:"};
  ui::Combo comboBodega{*this, "comboBodega"};
  ui::Label labelTercero{*this, "labelTercero", "Tercero:"};
  ui::Edit editTercero{*this, "editTercero", std::string("Todos")};
  ui::Button botonTercero{*this, "botonTercero", "Consultar tercero"};
  ui::Label labelVendedor{*this, "labelVendedor", "Vendedor:"};
  ui::Edit editVendedor{*this, "editVendedor", std::string("Todos")};
  ui::Button botonVendedores{*this, "botonVendedores", "Consultar vendedores"};
  ui::Label labelFormaPago{*this, "labelFormaPago", "Forma de pago:"};
  ui::Combo comboFormaPago{*this, "comboFormaPago"};
  ui::Label labelDesde{*this, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::Label labelHasta{*this, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Label labelCostos{*this, "labelCostos", "Mostrar costos:"};
  ui::Combo comboCostos{*this, "comboCostos"};
  ui::Button botonGenerar{*this, "botonGenerar", "Generar informe"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 protected:
  ProductMovementScreen(ui::Session& session, MovementScreenLook look);

 private:
  void tCargarTimer();
  void botonProductoClick();
  void botonTerceroClick();
  void botonVendedoresClick();
  void botonGenerarClick();
  void wireBoxes();
  void layout();
  bool ventas() const { return look_.movimiento == Movimiento::Ventas; }

  MovementScreenLook look_;
};

}  // namespace documents
