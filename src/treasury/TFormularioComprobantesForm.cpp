/*
 * Edits a treasury voucher in a modal window. Each header box is written to the database through
 * guardarCambio as soon as it changes or is left, and the header is then read again. abrir checks
 * the edit permission, records the opening, clears the old state and starts timerActiva. Its first
 * tick loads the concepts, creates the voucher when creating, reads and shows the header, and
 * shows the crossings. A voucher with crossings sets cruzado_, which disables the boxes and
 * buttons that change its date, value or party. A known third party then leads to calcularCartera.
 */
#include "treasury/TFormularioComprobantesForm.h"

#include <algorithm>

#include "common/amount_box.h"
#include "common/date_box_text.h"
#include "common/grid_table.h"
#include "common/guard.h"
#include "common/session_context.h"
#include "documents/payment_split.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "masterdata/third_parties.h"
#include "printing/TFormatoImpresionForm.h"

namespace {

constexpr const char* kSeleccione = "Seleccione";

// Lowercases byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string minusculas(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

TFormularioComprobantesForm::TFormularioComprobantesForm(ui::Session& session) : ui::Form(session) {
  setModal(true);
  layout();
  columnas();
  timerActiva.onTimer([this] { timerActivaTimer(); });
  editTercero.onExit([this] { editTerceroExit(); });
  comboConcepto.onChange([this] { comboConceptoChange(); });
  comboConcepto.onExit([this] { comboConceptoExit(); });
  editValor.onEnter([this] { editValorEnter(); });
  editValor.onExit([this] { editValorExit(); });
  memoObservaciones.onExit([this] { memoObservacionesExit(); });
  dateFecha.onChange([this] { dateFechaChange(); });
  comboEstado.onChange([this] { comboEstadoChange(); });
  botonGuardar.onClick([this] { guardar(); });
  botonImprimir.onClick([this] { botonImprimirClick(); });
  // this-> is needed because the constructor parameter named session hides the member function
  // inside the lambda.
  botonOpciones.onClick([this] { this->session().form<TFormatoImpresionForm>().show(); });
  botonTercero.onClick([this] { botonTerceroClick(); });
  botonFormaPago.onClick([this] { botonFormaPagoClick(); });
  botonContabilizar.onClick([this] { botonContabilizarClick(); });
  botonSalir.onClick([this] { botonSalirClick(); });
  botonReparto.onClick([this] { botonRepartoClick(); });
  botonEscoger.onClick([this] { botonEscogerClick(); });
  botonCruzar.onClick([this] { botonCruzarClick(); });
  gPendiente.onDoubleClick([this] { gPendienteDoubleClick(); });
  gPendiente.onCellEdit([this](const ui::CellEdit& e) { return gPendienteCellEdit(e); });
  onKey(ui::Key::F4, [this] { botonTerceroClick(); });
  onKey(ui::Key::F6, [this] { guardar(); });
  onKey(ui::Key::F7, [this] { botonImprimirClick(); });
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
  // A close from the window frame is always refused and passed to botonSalirClick, so that method
  // decides whether and how the window closes.
  onCloseQuery([this] {
    botonSalirClick();
    return false;
  });
}

void TFormularioComprobantesForm::layout() {
  setBounds(-1, -1, 1180, 700);
  labelTitulo.setBounds(8, 6, 600, 24);
  labelTitulo.setBold(true);
  // The seven buttons are 150 wide with 6 between them, so x runs 8, 164, 320 and onward.
  int x = 8;
  for (ui::Button* b : {&botonGuardar, &botonSalir, &botonImprimir, &botonOpciones, &botonTercero, &botonFormaPago,
                        &botonContabilizar}) {
    b->setBounds(x, 34, 150, 44);
    x += 156;
  }
  botonGuardar.setHint("Guardar (F6)");
  botonImprimir.setHint("Imprimir (F7)");
  botonTercero.setHint("Asignar tercero (F4)");
  const int header = 88;
  x = 8;
  for (auto [label, box, width] :
       {std::tuple<ui::Label*, ui::Widget*, int>{&labelFecha, &dateFecha, 140}, {&labelNumeroTitulo, &labelNumero, 90},
        {&labelEstado, &comboEstado, 140}, {&labelConcepto, &comboConcepto, 220}, {&labelValor, &editValor, 170},
        {&labelTercero, &editTercero, 160}}) {
    label->setBounds(x, header, width, 20);
    box->setBounds(x, header + 20, width, 28);
    x += width + 8;
  }
  // After the six fields x is 8 + (140+90+140+220+170+160) + 6×8 = 976, so the party's name takes
  // the remaining 1172 − 976 = 196 pixels.
  labelNombreTercero.setBounds(x, header + 24, 1172 - x, 24);
  labelNumero.setFontColor("#c00000");
  labelNumero.setBold(true);
  editTercero.setMaxLength(20);
  labelObservaciones.setBounds(8, header + 56, 200, 20);
  memoObservaciones.setBounds(8, header + 76, 1164, 50);
  memoObservaciones.setMaxLength(255);
  x = 8;
  for (ui::Button* b : {&botonReparto, &botonEscoger, &botonCruzar}) {
    b->setBounds(x, header + 134, 220, 32);
    x += 228;
  }
  pcCartera.setBounds(8, header + 174, 1164, 420);
  gPendiente.setBounds(4, 4, 1150, 380);
  gCruzados.setBounds(4, 4, 1150, 380);
}

void TFormularioComprobantesForm::columnas() {
  constexpr const char* kMoneda = "$#,##0.00";
  // Money columns share one look: 130 wide, right-aligned, in the $#,##0.00 pattern.
  auto monto = [&](const char* field, const char* title) {
    return ui::Column{.field = field, .title = title, .width = 130, .align = ui::Align::Right, .format = kMoneda};
  };
  gPendiente.setColumns({{.field = "FechaDocumento", .title = "Fecha", .width = 100, .format = "dd/MM/yyyy"},
                         {.field = "FechaVencimiento", .title = "Vencimiento", .width = 100, .format = "dd/MM/yyyy"},
                         {.field = "NumeroDocumento", .title = "Doc. No.", .width = 100},
                         {.field = "TipoCredito", .title = "Concepto", .width = 200},
                         monto("ValorCredito", "Valor crédito"),
                         monto("ValorIngreso", "Abonos"),
                         monto("Devolucion", "Devolucion"),
                         monto("Saldo", "Saldo"),
                         {.field = "EstePago", .title = "Este abono", .width = 130, .align = ui::Align::Right,
                          .format = kMoneda, .editor = ui::Editor::Number}});
  gCruzados.setColumns({{.field = "TipoDocumentoCruce", .title = "Documento cruce", .width = 120},
                        {.field = "NumeroDocumentoCruce", .title = "No. Documento cruce", .width = 140,
                         .align = ui::Align::Right},
                        {.field = "Descripcion", .title = "Descripcion", .width = 280},
                        monto("SaldoActual", "Saldo actual"),
                        monto("Valor", "Valor abonado"),
                        monto("NuevoSaldo", "Nuevo saldo")});
  // Both grids identify their rows by Id.
  gCruzados.setKeyField("Id");
  gPendiente.setKeyField("Id");
}

void TFormularioComprobantesForm::abrir(VoucherOpening apertura) {
  const treasury::VoucherType& tipo = treasury::voucherType(apertura.codigo);
  // Editing needs the voucher type's edit permission; creating is not checked here.
  if (apertura.modo == documents::Modo::Editando && !common::permitted(*this, tipo.permisoEditar)) return;
  apertura_ = std::move(apertura);
  ref_ = {apertura_.empresa, apertura_.sucursal, apertura_.codigo, apertura_.numero};
  // With no header, the handlers that test encabezado_ do nothing until the timer has read it.
  encabezado_.reset();
  cruzado_ = false;
  std::string titulo = (apertura_.modo == documents::Modo::Creando ? "Crear nuevo " : "Editar ") +
                       std::string(tipo.nombre);
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  labelTercero.setCaption(std::string(tipo.rol) + ":");
  labelNombreTercero.setCaption("");
  gPendiente.setSource(nullptr);
  gCruzados.setSource(nullptr);
  show();
  // Loading waits for the timer's tick, after the window is shown.
  timerActiva.setEnabled(true);
}

void TFormularioComprobantesForm::timerActivaTimer() {
  // Disabled first, so the load runs once per opening.
  timerActiva.setEnabled(false);
  auto& ctx = common::context(session());
  cargarConceptos();
  // When creating, a new voucher is made here and ref_ takes its number.
  if (apertura_.modo == documents::Modo::Creando) ref_ = treasury::createVoucher(ctx, apertura_.codigo);
  if (!leerEncabezado()) {
    ui::error(*this, "El " + std::string(treasury::voucherType(ref_.documento).nombre) + " " +
                         std::to_string(ref_.numero) + " ya no existe.");
    close();
    return;
  }
  // A number left reserved is taken up again as a new voucher.
  if (encabezado_->text("Estado") == "Iniciada") {
    // The mode becomes Creando before the save, so storeVoucher handles the reserved number as
    // new; guardarCambio rereads the header, so Registrada is what gets shown.
    apertura_.modo = documents::Modo::Creando;
    guardarCambio({.estado = "Registrada"});
  }
  mostrarEncabezado();
  // The crossings are read before the third party is handled, because editTerceroExit uses
  // cruzado_ to decide whether to save and compute.
  mostrarCruces();
  if (cruzado_) ui::message(*this, "IMPORTANTE: Este comprobante ya está cruzado con otros documentos y no se puede editar");
  // When the stored party is a real one, its name and pending credits load as if the box had been
  // left.
  if (payments::hasThirdParty(encabezado_->text("Tercero"))) editTerceroExit();
}

void TFormularioComprobantesForm::cargarConceptos() {
  // Seleccione heads the list, followed by this document code's concepts with Mostrar = 1, in Id
  // order.
  std::vector<std::string> items{kSeleccione};
  db::Lease c = common::context(session()).company();
  for (const db::Row& row : c->query("SELECT Nombre FROM conceptos WHERE Documento = :Documento AND Mostrar = 1 "
                                     "ORDER BY Id")
                                .bind("Documento", apertura_.codigo)
                                .all())
    items.push_back(row.text("Nombre"));
  comboConcepto.setItems(std::move(items));
  comboConcepto.setItemIndex(0);
  // The states offered are fixed; Registrada is the first.
  comboEstado.setItems(std::vector<std::string>{"Registrada", "Anulada"});
  comboEstado.setItemIndex(0);
}

bool TFormularioComprobantesForm::leerEncabezado() {
  encabezado_ = treasury::voucherHeader(common::context(session()), ref_);
  return encabezado_.has_value();
}

// The boxes the user edits; shown when the voucher opens.
void TFormularioComprobantesForm::mostrarEncabezado() {
  const db::Row& h = *encabezado_;
  labelNumero.setCaption(std::to_string(ref_.numero));
  dateFecha.setText(common::dateBoxText(h.text("Fecha")));
  comboEstado.setText(h.text("Estado"));
  // A stored state outside the two items falls back to Registrada.
  if (comboEstado.itemIndex() < 0) comboEstado.setItemIndex(0);
  std::string concepto = h.text("Concepto");
  // A concept hidden since it was chosen still shows on its vouchers.
  const auto& items = comboConcepto.items();
  if (!concepto.empty() && std::find(items.begin(), items.end(), concepto) == items.end())
    comboConcepto.addItem(concepto);
  comboConcepto.setText(concepto.empty() ? kSeleccione : concepto);
  editValor.setText(common::amountText(h.number("Total")));
  memoObservaciones.setText(h.text("Observaciones"));
  // A party stored as * shows as an empty box.
  editTercero.setText(h.text("Tercero") == "*" ? "" : h.text("Tercero"));
}

void TFormularioComprobantesForm::mostrarCruces() {
  db::Lease c = common::context(session()).company();
  db::Table cruces = treasury::voucherCrossings(*c, ref_);
  // Any crossing row marks the voucher as crossed.
  cruzado_ = !cruces.rows.empty();
  gCruzados.setSource(common::gridTable(cruces));
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&botonReparto, &botonEscoger, &botonCruzar, &editTercero,
                                                          &editValor, &dateFecha, &botonTercero})
    w->setEnabled(!cruzado_);
  // A crossed voucher opens on the crossings tab.
  if (cruzado_) pcCartera.setActive(tsCruzados);
}

bool TFormularioComprobantesForm::guardarCambio(const treasury::VoucherChange& cambio) {
  // Every change is stored with the current mode. The header is reread even after a refusal, so
  // encabezado_ follows the database; a failed reread empties it, and the handlers that test it
  // stop.
  documents::Outcome r = treasury::storeVoucher(common::context(session()), ref_, cambio, apertura_.modo);
  if (!r) ui::error(*this, r.message);
  leerEncabezado();
  return static_cast<bool>(r);
}

void TFormularioComprobantesForm::editTerceroExit() {
  if (!encabezado_) return;
  std::string numero = editTercero.text();
  auto tercero = masterdata::thirdParty(common::context(session()), numero);
  // An empty or unknown number clears the name and the pending grid. On an uncrossed voucher that
  // holds a party, the party is also saved as empty.
  if (!tercero) {
    labelNombreTercero.setCaption("");
    if (!numero.empty()) ui::error(*this, "No se encontró personas o empresas con este número de identificación");
    if (!cruzado_ && !encabezado_->text("Tercero").empty()) guardarCambio({.tercero = ""});
    gPendiente.setSource(nullptr);
    return;
  }
  labelNombreTercero.setCaption(tercero->text("Nombre"));
  // The party is saved only when it differs from the stored one; a refused save stops before the
  // credits are computed.
  if (numero != encabezado_->text("Tercero") && !guardarCambio({.tercero = numero})) return;
  // A crossed voucher keeps its party but gets no pending credits.
  if (!cruzado_) calcularCartera();
}

void TFormularioComprobantesForm::botonTerceroClick() {
  if (!encabezado_ || cruzado_) return;
  auto& consulta = session().form<TConsultaTercerosForm>();
  // An empty number from the search changes nothing; any other is typed into the box and handled
  // as if the box were left.
  consulta.abrir("Comprobantes", [this](const std::string& numero) {
    if (numero.empty()) return;
    editTercero.setText(numero);
    editTerceroExit();
  });
  // The caption is set after abrir; a role such as Cliente gives "Consulta rápida de clientes".
  consulta.setCaption("Consulta rápida de " + minusculas(treasury::voucherType(ref_.documento).rol) + "s");
}

void TFormularioComprobantesForm::comboConceptoChange() {
  // The placeholder is never stored as the concept.
  if (!encabezado_ || comboConcepto.text() == kSeleccione) return;
  guardarCambio({.concepto = comboConcepto.text()});
}

void TFormularioComprobantesForm::comboConceptoExit() {
  // Leaving on the placeholder only warns; the focus is not held.
  if (comboConcepto.text() == kSeleccione) ui::error(*this, "Seleccione el concepto");
}

// A bare "$" left by the money format goes, so that the number is typed over.
void TFormularioComprobantesForm::editValorEnter() {
  if (editValor.text() == "$") editValor.clear();
}

void TFormularioComprobantesForm::editValorExit() {
  if (!encabezado_ || cruzado_) return;
  // The text must give a non-negative amount; a refusal keeps the focus in the box and stores
  // nothing.
  auto valor = payments::typedAmount(editValor.text(), payments::Sign::NotNegative);
  if (!valor.refusal.empty()) {
    ui::error(*this, valor.refusal);
    editValor.focus();
    return;
  }
  guardarCambio({.total = valor.value});
  // The box is rewritten from the stored total, or from the typed value when the header could not
  // be reread.
  editValor.setText(common::amountText(encabezado_ ? encabezado_->number("Total") : valor.value));
}

void TFormularioComprobantesForm::memoObservacionesExit() {
  // Observations are stored even on a crossed voucher.
  if (encabezado_) guardarCambio({.observaciones = memoObservaciones.text()});
}

void TFormularioComprobantesForm::dateFechaChange() {
  if (!encabezado_ || cruzado_) return;
  // A date that isoDate cannot read is ignored, and the stored date stays as it was.
  if (auto fecha = common::isoDate(dateFecha.text())) guardarCambio({.fecha = *fecha});
}

// Voiding carries the state to the crossing rows, so the documents they paid owe again.
void TFormularioComprobantesForm::comboEstadoChange() {
  if (encabezado_) guardarCambio({.estado = comboEstado.text()});
  // The crossings are reread after the state is stored, even without a header, so the grid and the
  // enabled boxes follow the rows the store left.
  mostrarCruces();
}
