// treasury/TCarteraForm.h — "Cartera por cobrar" (role "Cliente") or "Cartera por pagar"
// (role "Proveedor"): the open items of every third party, or of one third party, seller or
// zone, printed grouped by third party with the overdue ones highlighted.
//
//   treasury::abrirCartera(session, "Cliente", "Cartera por cobrar");   // the menu's entries
#pragma once
#include <chrono>
#include <string>

#include "treasury/open_items.h"
#include "ui/ui.h"

class TCarteraForm : public ui::Form {
 public:
  explicit TCarteraForm(ui::Session& session);
  // rol "Cliente" gives receivables, anything else payables.
  void abrir(std::string rol, std::string titulo);

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Label labelTercero{*this, "labelTercero", "Cliente:"};
  ui::Edit editTercero{*this, "editTercero", std::string("Todos")};
  ui::Button botonTerceros{*this, "botonTerceros", "Consultar (F4)"};
  ui::Label labelVendedor{*this, "labelVendedor", "Vendedor:"};
  ui::Edit editVendedor{*this, "editVendedor", std::string("Todos")};
  ui::Button botonVendedores{*this, "botonVendedores", "Consultar vendedores"};
  ui::Label labelZona{*this, "labelZona", "Zona:"};
  ui::Combo comboZona{*this, "comboZona"};
  ui::Button botonConsultar{*this, "botonConsultar", "Consultar cartera"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void botonTercerosClick();
  void botonVendedoresClick();
  void botonConsultarClick();
  void layout();
  bool clientes() const { return rol_ == "Cliente"; }
  treasury::OpenItemsFilter filtro() const;

  std::string rol_ = "Cliente";
};

namespace treasury {
void abrirCartera(ui::Session& session, std::string rol, std::string titulo);
}  // namespace treasury
