/*
 * Edits one row of the bancos table in a modal window. abrir fills the company, branch and bank
 * lists from the company database, then cargar loads the row or a new account's defaults. The
 * number is checked against other accounts when its box is left and again on save, with avisado_
 * keeping the same refusal from showing twice. bGuardarClick then checks the required fields, and
 * guardar stores the row, reloads an open account list and closes. The movements button lists the
 * account as loaded, or as typed when it is new.
 */
#include "treasury/TFormularioBancosForm.h"

#include "common/choice_items.h"
#include "common/pending_option.h"
#include "common/session_context.h"
#include "treasury/TListadoBancosForm.h"
#include "treasury/TMovimientosBancariosForm.h"
#include "treasury/bank_catalogue.h"
#include "treasury/bank_movements.h"
#include "ui/cell.h"

namespace {
// Placeholder item of the bank list; completo counts it as no bank chosen.
constexpr const char* kSeleccione = "Seleccione";
// Shown by the number check and also handed to storeFromEditor as its duplicate message.
constexpr const char* kDuplicado = "Ya existe una cuenta bancaria identificada con este número";
}  // namespace

TFormularioBancosForm::TFormularioBancosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Cuenta bancaria");
  setModal(true);
  layout();
  cTipoCuenta.setItems({"Cuenta de ahorros", "Cuenta Corriente"});
  eNumero.setMaxLength(20);
  eCuentaContable.setMaxLength(20);
  eSaldo.setReadOnly(true);
  bPuc.setHint("Consultar PUC");
  bGuardar.setHint("Guardar datos actuales");
  bMovimientos.setHint("Ver movimientos bancarios de esta cuenta");
  eNumero.onExit([this] { eNumeroExit(); });
  // Leaving the read-only balance box also runs the number check, which does nothing while the
  // number is empty.
  eSaldo.onExit([this] { eNumeroExit(); });
  // The account lookup of the chart of accounts comes with the accounting screens.
  bPuc.onClick([this] { common::pendingOption(*this); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bMovimientos.onClick([this] { bMovimientosClick(); });
  // F6 saves exactly like the button.
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TFormularioBancosForm::layout() {
  setBounds(-1, -1, 620, 400);
  kTitulo.setBounds(12, 10, 400, 24);
  kTitulo.setBold(true);
  common::placeColumn({&cEmpresa, &cSucursal, &cTipoCuenta, &eNumero, &cBanco, &eCuentaContable, &eSaldo}, 12, 360,
                      44, 36);
  etiquetas_.place({{&cEmpresa, "Empresa:"},
                    {&cSucursal, "Sucursal:"},
                    {&cTipoCuenta, "Tipo de cuenta:"},
                    {&eNumero, "Número de cuenta:"},
                    {&cBanco, "Banco:"},
                    {&eCuentaContable, "Cuenta contable:"},
                    {&eSaldo, "Saldo(Según transacciones):"}});
  // The PUC button sits 6 pixels right of the ledger account box and on its top line, so it must
  // be placed after placeColumn has positioned that box.
  bPuc.setBounds(eCuentaContable.left() + eCuentaContable.width() + 6, eCuentaContable.top(), 40, 28);
  bGuardar.setBounds(12, 310, 160, 34);
  bMovimientos.setBounds(180, 310, 180, 34);
}

void TFormularioBancosForm::abrir(std::int64_t id, const std::string& titulo) {
  const common::SessionContext& ctx = common::context(session());
  db::Lease c = ctx.company();
  treasury::Owners owners = treasury::catalogueOwners(*c);
  cEmpresa.setItems(owners.empresas);
  cSucursal.setItems(owners.sucursales);
  // kSeleccione is handed to columnItems together with the banks of bancos_listado whose Id is
  // above 0, in name order.
  cBanco.setItems(common::columnItems(c->query("SELECT Banco FROM bancos_listado WHERE Id > 0 ORDER BY Banco"),
                                      {kSeleccione}));
  kTitulo.setCaption(titulo);
  setCaption(titulo);
  // cargar runs after the lists are filled, since it sets their texts.
  cargar(id);
  show();
  eNumero.focus();
}

void TFormularioBancosForm::cargar(std::int64_t id) {
  const common::SessionContext& ctx = common::context(session());
  // id 0 skips the query; an id with no row also gives no row, and id_ then drops to 0, so a later
  // save creates a new account.
  auto row = id == 0 ? std::nullopt
                     : ctx.company()->query("SELECT * FROM bancos WHERE Id = :Id").bind("Id", id).optional();
  id_ = row ? id : 0;
  // Clearing avisado_ means the first refusal seen in this opening is always shown.
  avisado_.clear();
  // Each box takes the stored column when the row exists, else the default given for a new
  // account.
  auto text = [&](const char* column, std::string nuevo) { return row ? row->text(column) : nuevo; };
  cEmpresa.setText(text("Empresa", ctx.empresa()));
  cSucursal.setText(text("Sucursal", ctx.sucursal()));
  cTipoCuenta.setText(text("TipoCuenta", "Cuenta de ahorros"));
  eNumero.setText(text("Numero", ""));
  cBanco.setText(text("Banco", kSeleccione));
  eCuentaContable.setText(text("CuentaContable", ""));
  // The balance is only displayed; guardar never writes Saldo, and a new account shows zero.
  eSaldo.setText(ui::formatCell(row ? row->number("Saldo") : 0.0, "$#,##0.00"));
  // banco_ and numero_ keep the loaded values, so bMovimientosClick lists the saved account's
  // movements even after the boxes are edited.
  banco_ = cBanco.text();
  numero_ = eNumero.text();
  cuenta_ = treasury::accountText(banco_, numero_);
}

void TFormularioBancosForm::eNumeroExit() {
  // An empty number is not checked here; completo reports it on save.
  if (!eNumero.text().empty()) numeroLibre(Aviso::Mostrar);
}

// Clicking "Guardar" leaves the box first: a refusal its exit just showed is not shown twice.
bool TFormularioBancosForm::numeroLibre(Aviso aviso) {
  bool libre = !treasury::catalogueValueTaken(*common::context(session()).company(), "bancos", "Numero",
                                              eNumero.text(), id_);
  if (!libre) {
    // On exit the refusal is always shown; on save it is shown only when the last exit did not
    // show it for the same text. Example: 123 belongs to another account, leaving the box shows
    // the error and sets avisado_ to 123, and the click on Guardar then refuses silently.
    if (aviso == Aviso::Mostrar || avisado_ != eNumero.text()) ui::error(*this, kDuplicado);
    eNumero.focus();
  }
  // avisado_ is kept only after a refusal shown on exit; a free number or a save-time check clears
  // it, so a second save of the same duplicate reports again.
  avisado_ = !libre && aviso == Aviso::Mostrar ? eNumero.text() : std::string();
  return libre;
}

bool TFormularioBancosForm::completo() const {
  // Company, branch, number and a real bank are required; the account kind and ledger account may
  // stay empty.
  return !cEmpresa.text().empty() && !cSucursal.text().empty() && !eNumero.text().empty() &&
         !cBanco.text().empty() && cBanco.text() != kSeleccione;
}

void TFormularioBancosForm::bGuardarClick() {
  // The number is checked first, so a duplicate is reported even when other fields are missing.
  if (!numeroLibre(Aviso::SiNoSeMostro)) return;
  if (!completo()) return ui::error(*this, "Debe completar todos los datos");
  // completo does not reject the placeholder for the company, so it is tested here.
  if (cEmpresa.text() == kSeleccione)
    return ui::error(*this, "Seleccione la empresa a la cual desea asignar esta cuenta bancaria");
  guardar();
}

void TFormularioBancosForm::guardar() {
  // afectado joins number and bank with a dash: number 4455 and bank B give 4455-B.
  std::string afectado = eNumero.text() + "-" + cBanco.text();
  treasury::CatalogueRow fila{.tabla = "bancos",
                              .id = id_,
                              .campos = {{"Empresa", cEmpresa.text()},
                                         {"Sucursal", cSucursal.text()},
                                         {"TipoCuenta", cTipoCuenta.text()},
                                         {"Numero", eNumero.text()},
                                         {"CuentaContable", eCuentaContable.text()},
                                         {"Banco", cBanco.text()}},
                              .accion = id_ == 0 ? "CREA CUENTA BANCARIA" : "EDITA CUENTA BANCARIA",
                              .modulo = "BANCOS",
                              .afectado = afectado};
  // A refused store keeps the window open with focus on the number.
  if (!treasury::storeFromEditor(*this, fila, kDuplicado)) return eNumero.focus();
  // An account list that is open is reloaded so it shows the change.
  if (auto* lista = session().find<TListadoBancosForm>()) lista->cargar();
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  ui::message(*this, "Cuenta bancaria guardada exitosamente");
  close();
}

void TFormularioBancosForm::bMovimientosClick() {
  // A new account has no loaded values, so the typed bank and number are used; a stored account
  // uses those read in cargar.
  bool nueva = id_ == 0;
  std::string banco = nueva ? cBanco.text() : banco_;
  std::string numero = nueva ? eNumero.text() : numero_;
  session().form<TMovimientosBancariosForm>().abrir(treasury::accountText(banco, numero),
                                                    "Movimientos bancarios cuenta " + banco + " No. " + numero);
}
