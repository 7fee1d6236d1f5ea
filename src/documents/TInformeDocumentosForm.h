// documents/TInformeDocumentosForm.h — "Informe de <plural>": the documents of one type by
// company, branch, third party, user, seller, payment form and dates, printed as a list, a
// list with the lines, or charts of cost, sales and profit by day, month or year.
//
//   session.form<TInformeDocumentosForm>().abrir("Factura de Venta", "Facturas de Venta", "FV");
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "ui/ui.h"

class TInformeDocumentosForm : public ui::Form {
 public:
  explicit TInformeDocumentosForm(ui::Session& session);
  // The document type's names and code ("FV"); the report is titled by the plural. Throws
  // std::out_of_range for a code that is not a commercial document's.
  void abrir(std::string_view singular, std::string plural, std::string codigo);

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Label labelEmpresa{*this, "labelEmpresa", "Empresa:"};
  ui::Combo comboEmpresa{*this, "comboEmpresa"};
  ui::Label labelSucursal{*this, "labelSucursal", "Sucursal:"};
  ui::Combo comboSucursal{*this, "comboSucursal"};
  ui::Label labelTercero{*this, "labelTercero", "Tercero:"};
  ui::Edit editTercero{*this, "editTercero", std::string("Todos")};
  ui::Button botonTerceros{*this, "botonTerceros", "Consultar terceros (F4)"};
  ui::Label labelUsuario{*this, "labelUsuario", "Usuario:"};
  ui::Edit editUsuario{*this, "editUsuario", std::string("Todos")};
  ui::Button botonUsuarios{*this, "botonUsuarios", "Consultar Usuarios"};
  ui::Label labelVendedor{*this, "labelVendedor", "Vendedor:"};
  ui::Edit editVendedor{*this, "editVendedor", std::string("Todos")};
  ui::Button botonVendedores{*this, "botonVendedores", "Consultar vendedores (F2)"};
  ui::Label labelFormaPago{*this, "labelFormaPago", "Forma de pago:"};
  ui::Combo comboFormaPago{*this, "comboFormaPago"};
  ui::Label labelDesde{*this, "labelDesde", "Desde:"};
  ui::DateBox dateDesde{*this, "dateDesde"};
  ui::Label labelHasta{*this, "labelHasta", "Hasta:"};
  ui::DateBox dateHasta{*this, "dateHasta"};
  ui::Label labelOpciones{*this, "labelOpciones", "Opciones:"};
  ui::Combo comboOpciones{*this, "comboOpciones"};
  ui::Label labelAgrupar{*this, "labelAgrupar", "Agrupar:"};
  ui::Combo comboAgrupar{*this, "comboAgrupar"};
  ui::Button botonGenerar{*this, "botonGenerar", "Generar informe"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tCargarTimer();
  void comboOpcionesChange();
  void botonTercerosClick();
  void botonUsuariosClick(ui::Edit& caja, const char* titulo);
  void botonGenerarClick();
  void salir();
  void wireBox(ui::Edit& caja, const char* sql, const char* noExiste);
  void layout();

  std::string plural_, codigo_;
};
