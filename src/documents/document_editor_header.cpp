// The document editor's header: third party, seller, dates, withholdings, observations and
// the supplier's invoice number. Every store goes through documents::storeHeader.
#include <chrono>

#include "common/date_text.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "db/error.h"
#include "documents/TFormularioDocumentosForm.h"
#include "common/date_box_text.h"
#include "documents/lines.h"
#include "masterdata/TConsultaTercerosForm.h"
#include "masterdata/TFormularioTercerosForm.h"
#include "masterdata/third_parties.h"
#include "server/TConsultaUsuariosForm.h"

namespace {
// Gives today shifted by days as ISO text, e.g. isoIn(30) is thirty days on. The date is formatted
// for a box and read back through isoDate.
std::string isoIn(int days) {
  auto day = std::chrono::sys_days(common::today()) + std::chrono::days(days);
  return *common::isoDate(ui::formatDate(std::chrono::year_month_day(day)));
}
}  // namespace

// An empty number or no loaded header does nothing. An unknown number goes to terceroNoEncontrado
// for quick creation, and a known one to terceroEncontrado, both of which check read-only
// themselves.
void TFormularioDocumentosForm::editTerceroExit() {
  std::string numero = common::trimmed(editTercero.text());
  if (numero.empty() || !encabezado_) return;
  auto tercero = masterdata::thirdParty(common::context(session()), numero);
  if (!tercero) return terceroNoEncontrado(numero);
  terceroEncontrado(*tercero);
}

// The third-party editor has just created or changed one: the box takes it if it exists now.
void TFormularioDocumentosForm::comprobarTercero() {
  std::string numero = common::trimmed(editTercero.text());
  if (numero.empty() || !encabezado_ || apertura_.soloLectura) return;
  if (auto tercero = masterdata::thirdParty(common::context(session()), numero)) terceroEncontrado(*tercero);
}

void TFormularioDocumentosForm::terceroNoEncontrado(const std::string& numero) {
  if (apertura_.soloLectura) return;
  // The document type's third-party role names the kind in the question and chooses the permission
  // checked on yes.
  std::string rol(documents::documentType(key_.documento).tercero);
  ui::question(*this,
               "ERROR: No se encontró " + masterdata::rolePlural(rol) +
                   " con este número de identificación. Desea crear este cliente rápidamente?",
               [this, numero, rol] {
                 // A supplier needs the supplier permission, a customer the customer one.
                 if (!common::permitted(*this, rol == "Proveedor" ? perm::VerCrearProveedores : perm::VerCrearClientes))
                   return;
                 auto& editor = session().form<TFormularioTercerosForm>();
                 editor.abrirRapido(numero, rol, "Documentos");
                 editor.setCaption("Crear nuevo " + masterdata::roleInText(rol));
               },
               [this] { editCodigo.focus(); });
}

// Shows the third party and keeps its discount for purchase lines, then stores it in the header.
void TFormularioDocumentosForm::terceroEncontrado(const db::Row& tercero) {
  std::string numero = tercero.text("NumeroIdentificacion");
  labelNombreTercero.setCaption(tercero.text("Nombre"));
  labelDireccionTercero.setCaption(tercero.text("Direccion"));
  // Name, address and discount are taken even when nothing is stored below, so a read-only editor
  // still shows the third party.
  descuentoTercero_ = tercero.number("Descuento");
  bool creando = apertura_.modo == documents::Modo::Creando;
  // No store in a read-only editor, or, outside creation, when the header already holds this
  // number.
  if (apertura_.soloLectura || (!creando && encabezado_->text("Tercero") == numero)) return;
  documents::HeaderChange cambio{.tercero = numero};
  if (creando) {
    // While creating, the seller starts as the header's Usuario. If a user's Nombre equals the
    // third party's Asesor text, that user's identification number replaces it; no match keeps
    // Usuario.
    cambio.vendedor = encabezado_->text("Usuario");
    std::string asesor = tercero.text("Asesor");
    if (asesor != "Sin definir") {
      auto vendedor = common::context(session())
                          .company()
                          ->query("SELECT NumeroIdentificacion, Nombre FROM usuarios WHERE Nombre = :Variable")
                          .bind("Variable", asesor)
                          .optional();
      if (vendedor) cambio.vendedor = vendedor->text("NumeroIdentificacion");
    }
    // The due date is today plus Plazo days with negatives counted as 0, e.g. Plazo 15 gives
    // fifteen days on and -5 gives today; the int cast drops fractions.
    cambio.vencimiento = isoIn(static_cast<int>(std::max<double>(0, tercero.number("Plazo"))));
    comboTarifa.setText(std::string(documents::tariffOf(tercero.text("Tarifa"))));
  }
  // Focus moves to the product code only when the header store succeeded.
  if (guardarEncabezado(cambio)) editCodigo.focus();
}

void TFormularioDocumentosForm::botonTercerosClick() {
  if (rechazado()) return;
  std::string rol(documents::documentType(key_.documento).tercero);
  auto& consulta = session().form<TConsultaTercerosForm>();
  // An empty pick is ignored. A picked number is put in the box and run through editTerceroExit as
  // if typed.
  consulta.abrir("Documentos", [this](const std::string& numero) {
    if (numero.empty()) return;
    editTercero.setText(numero);
    editTercero.focus();
    editTerceroExit();
  });
  consulta.setCaption("Consulta rápida de " + masterdata::rolePlural(rol));
}

void TFormularioDocumentosForm::botonVendedoresClick() {
  // The click does nothing while the seller button is hidden, as layoutPorTipo leaves it for
  // purchase types.
  if (rechazado() || !botonVendedores.visible()) return;
  auto& consulta = session().form<TConsultaUsuariosForm>();
  consulta.abrir([this](const std::string& numero) {
    // Only the seller field is stored, and only when a seller was picked.
    if (!numero.empty()) guardarEncabezado({.vendedor = numero});
  });
  consulta.setCaption("Consulta rápida de vendedores");
}

// One handler for both date boxes; vencimiento chooses the Vencimiento or Fecha column.
void TFormularioDocumentosForm::fechaExit(ui::DateBox& box, bool vencimiento) {
  if (rechazado() || !encabezado_) return;
  auto iso = common::isoDate(box.text());
  if (!iso) {
    ui::error(*this, "Digite una fecha válida en el formato dd/mm/aaaa.");
    // An unparsable date is refused, and the box shows the stored date again.
    box.setText(common::dateBoxText(encabezado_->text(vencimiento ? "Vencimiento" : "Fecha")));
    return box.focus();
  }
  // Only the first ten characters of the stored value, the length of an ISO date, are compared, so
  // an unchanged date stores nothing.
  if (*iso == encabezado_->text(vencimiento ? "Vencimiento" : "Fecha").substr(0, 10)) return;
  documents::HeaderChange cambio;
  (vencimiento ? cambio.vencimiento : cambio.fecha) = *iso;
  guardarEncabezado(cambio);
}

// A rate that is not a number, or that the store refuses, is told and the box shows the
// stored rate again: the totals were computed with that one.
void TFormularioDocumentosForm::retencionExit(ui::Edit& box) {
  if (rechazado() || !encabezado_) return;
  auto tasa = documents::boxAmount(box.text());
  // The same 0..100 range applies to all four withholding boxes.
  if (!tasa || *tasa < 0 || *tasa > 100) {
    ui::error(*this, "Digite una tarifa de retención entre 0 y 100.");
    // mostrarEncabezado refills the boxes from the stored header, undoing the typed rate.
    return mostrarEncabezado();
  }
  documents::HeaderChange cambio;
  // The box is matched by address against the four withholding boxes, and each sets only its own
  // rate.
  if (&box == &editReteFuente) cambio.reteFuente = *tasa;
  if (&box == &editReteIca) cambio.reteIca = *tasa;
  if (&box == &editReteIva) cambio.reteIva = *tasa;
  if (&box == &editReteCree) cambio.reteCree = *tasa;
  guardarEncabezado(cambio);
}

void TFormularioDocumentosForm::memoObservacionesExit() {
  // Observations are stored only when the text differs from the header's.
  if (rechazado() || !encabezado_ || memoObservaciones.text() == encabezado_->text("Observaciones")) return;
  guardarEncabezado({.observaciones = memoObservaciones.text()});
}

void TFormularioDocumentosForm::editFacturaProveedorExit() {
  if (rechazado() || !encabezado_) return;
  std::string numero = common::trimmed(editFacturaProveedor.text());
  // The trimmed number is compared with the stored one. An emptied box stores an empty number.
  if (numero == encabezado_->text("FacturaProveedor")) return;
  guardarEncabezado({.facturaProveedor = numero});
}

// Recomputes the totals only; nothing was imported.
void TFormularioDocumentosForm::labelTotalClick() {
  if (!encabezado_) return;
  // A read-only editor only reloads. Otherwise the totals are recomputed and committed in their
  // own transaction before the reload.
  if (!apertura_.soloLectura) {
    db::Lease c = common::context(session()).company();
    db::Transaction tx = c.begin();
    documents::totalize(tx, key_);
    tx.commit();
  }
  abrirEncabezado();
}

// Stores the change and shows the header as stored; a refusal or a failed store is told and
// the boxes go back to what is stored.
bool TFormularioDocumentosForm::guardarEncabezado(const documents::HeaderChange& cambio) {
  documents::Outcome r;
  try {
    r = documents::storeHeader(common::context(session()), key_, cambio, apertura_.modo);
  } catch (const db::Error& e) {
    r = documents::Outcome::refused(documents::Refusal::Datos, std::string("No se pudo guardar el documento: ") +
                                                                   e.what());
  }
  if (!r) ui::error(*this, r.message);
  // The header is reloaded whether the store succeeded or not.
  abrirEncabezado();
  return static_cast<bool>(r);
}
