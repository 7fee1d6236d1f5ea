// treasury/TFormularioComprobantesForm.h — the cash voucher editor ("CE" payments, "CI"
// receipts): date, concept, value, remarks, state and third party, the payment breakdown, the
// open items of the third party with their distribution, and the crossing that settles them.
// Every change to stored data goes through voucher_store.h and voucher_crossing.h.
//
//   session.form<TFormularioComprobantesForm>().abrir({.modo = documents::Modo::Creando, .codigo = "CI"});
//
// "Editando" needs the code's edit permission, checked here too: without it nothing opens.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "db/row.h"
#include "documents/lifecycle.h"
#include "treasury/voucher_store.h"
#include "ui/ui.h"

struct VoucherOpening {
  documents::Modo modo = documents::Modo::Creando;
  std::string codigo;  // "CE" or "CI"
  std::string empresa, sucursal;
  std::int64_t numero = 0;  // "Editando" only
  std::string origen = "Menu";  // or "Listado", whose rows are read again on leaving
  std::function<void()> alSalir;
};

class TFormularioComprobantesForm : public ui::Form {
 public:
  explicit TFormularioComprobantesForm(ui::Session& session);
  void abrir(VoucherOpening apertura);
  // The open voucher; number 0 before the opening timer ran.
  const treasury::VoucherRef& comprobante() const { return ref_; }

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Button botonImprimir{*this, "botonImprimir", "Imprimir"};
  ui::Button botonOpciones{*this, "botonOpciones", "Configurar formato de impresión"};
  ui::Button botonTercero{*this, "botonTercero", "Asignar tercero"};
  ui::Button botonFormaPago{*this, "botonFormaPago", "Formas de pago"};
  ui::Button botonContabilizar{*this, "botonContabilizar", "Contabilizar documento"};

  ui::Label labelFecha{*this, "labelFecha", "Fecha:"};
  ui::DateBox dateFecha{*this, "dateFecha"};
  ui::Label labelNumeroTitulo{*this, "labelNumeroTitulo", "Número:"};
  ui::Label labelNumero{*this, "labelNumero"};
  ui::Label labelEstado{*this, "labelEstado", "Estado:"};
  ui::Combo comboEstado{*this, "comboEstado"};
  ui::Label labelConcepto{*this, "labelConcepto", "Concepto:"};
  ui::Combo comboConcepto{*this, "comboConcepto"};
  ui::Label labelValor{*this, "labelValor", "Valor:"};
  ui::Edit editValor{*this, "editValor"};
  ui::Label labelObservaciones{*this, "labelObservaciones", "Observaciones:"};
  ui::Memo memoObservaciones{*this, "memoObservaciones"};
  ui::Label labelTercero{*this, "labelTercero"};  // the role: "Cliente:", "Proveedor:"
  ui::Edit editTercero{*this, "editTercero"};
  ui::Label labelNombreTercero{*this, "labelNombreTercero"};

  ui::Button botonReparto{*this, "botonReparto", "Reparto automático"};
  ui::Button botonEscoger{*this, "botonEscoger", "Escoger manualmente"};
  ui::Button botonCruzar{*this, "botonCruzar", "Cruzar y descargar cartera"};
  ui::Tabs pcCartera{*this, "pcCartera"};
  ui::TabSheet tsPendiente{pcCartera, "tsPendiente", "Cartera pendiente"};
  ui::Grid gPendiente{tsPendiente, "gPendiente"};
  ui::TabSheet tsCruzados{pcCartera, "tsCruzados", "Documentos cruzados con este comprobante"};
  ui::Grid gCruzados{tsCruzados, "gCruzados"};

  ui::Timer timerActiva{*this, "timerActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  // Opening and the header boxes (TFormularioComprobantesForm.cpp).
  void layout();
  void columnas();
  void timerActivaTimer();
  void cargarConceptos();
  bool leerEncabezado();
  void mostrarEncabezado();
  void mostrarCruces();
  void editTerceroExit();
  void botonTerceroClick();
  void comboConceptoChange();
  void comboConceptoExit();
  void editValorEnter();
  void editValorExit();
  void memoObservacionesExit();
  void dateFechaChange();
  void comboEstadoChange();
  bool guardarCambio(const treasury::VoucherChange& cambio);

  // The whole voucher (voucher_editor_actions.cpp).
  bool guardar();
  void botonImprimirClick();
  void botonFormaPagoClick();
  void botonContabilizarClick();
  void botonSalirClick();

  // Open items and the crossing (voucher_editor_items.cpp).
  void calcularCartera();
  void mostrarCartera();
  void botonRepartoClick();
  void botonEscogerClick();
  bool gPendienteCellEdit(const ui::CellEdit& edit);
  void gPendienteDoubleClick();
  void botonCruzarClick();
  void seguirReparto();

  VoucherOpening apertura_;
  treasury::VoucherRef ref_;
  std::optional<db::Row> encabezado_;
  bool cruzado_ = false;
};
