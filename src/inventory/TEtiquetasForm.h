// inventory/TEtiquetasForm.h — "Imprimir  etiquetas de productos": the user marks how many
// labels each product needs, stores the counts and prints them as bar-code labels.
//
//   inventory::abrirEtiquetas(session);   // the products menu's entry
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "ui/ui.h"

class TEtiquetasForm : public ui::Form {
 public:
  explicit TEtiquetasForm(ui::Session& session);

  ui::Edit editBuscar{*this, "editBuscar"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Grid gProductos{*this, "gProductos"};
  ui::Button botonImprimir{*this, "botonImprimir", "Imprimir etiquetas"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar datos"};
  ui::Button botonLimpiar{*this, "botonLimpiar", "Limpiar seleccion anterior"};
  ui::Button botonProducto{*this, "botonProducto", "Consultar producto"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tBuscar{*this, "tBuscar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void buscar();
  bool gProductosCellEdit(const ui::CellEdit& e);
  void botonGuardarClick();
  void botonLimpiarClick();
  void botonImprimirClick();
  void botonProductoClick();
  void salir();
  void layout();

  std::shared_ptr<ui::Table> tabla_;
  // Counts edited and not stored yet, by Plu.
  std::map<std::string, int> pendientes_;
};

namespace inventory {
// Opens the label screen.
void abrirEtiquetas(ui::Session& session);
}  // namespace inventory
