// The document editor's actions on the whole document: state, save, leave and conversion.
#include <utility>

#include "common/session_context.h"
#include "db/error.h"
#include "documents/TFormularioDocumentosForm.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/TConsultaTercerosForm.h"

namespace {

struct Conversion {
  std::string_view origen, destino, pregunta;
};
constexpr Conversion kConversiones[] = {
    {"CT", "PD", "Desea convertir esta cotización en órden de pedido?"},
    {"CT", "RV", "Desea convertir esta cotización en remisión de venta?"},
    {"PD", "RV", "Desea convertir esta órden de pedido en remisión de venta?"},
    {"OC", "RC", "Desea convertir esta órden de compra en remisión de compra?"},
    {"CT", "FV", "Desea convertir esta cotización en factura de venta?"},
    {"PD", "FV", "Desea convertir esta órden de pedido en factura de venta?"},
    {"RV", "FV", "Desea convertir esta remisión de venta en factura de venta?"},
    {"OC", "FC", "Desea convertir esta órden de compra en factura de compra?"},
};

// A failure of the store is told like a refusal, so that the editor stays open on it.
template <class Action>
documents::Outcome told(Action action) {
  try {
    return action();
  } catch (const db::Error& e) {
    return documents::Outcome::refused(documents::Refusal::Datos,
                                       std::string("No se pudo guardar el documento: ") + e.what());
  }
}

}  // namespace

void TFormularioDocumentosForm::comboEstadoChange() {
  if (!encabezado_) return;
  if (rechazado()) return comboEstado.setText(estadoAnterior_);
  std::string estado = comboEstado.text();
  if (estado == estadoAnterior_) return;
  auto& ctx = common::context(session());
  documents::Outcome r = told([&] { return documents::changeState(ctx, key_, estado, apertura_.modo); });
  if (!r) ui::error(*this, r.message);
  abrirEncabezado();
}

void TFormularioDocumentosForm::botonGuardarClick() {
  if (rechazado()) return;
  guardar();
}

// Errors are shown and the editor stays as it is: nothing is taken as saved that was not.
bool TFormularioDocumentosForm::guardar() {
  if (!encabezado_) return false;
  // F6 and Esc come without leaving the box being typed in: what it holds is saved too.
  editFacturaProveedorExit();
  memoObservacionesExit();
  auto& ctx = common::context(session());
  documents::Outcome r = told([&] { return documents::save(ctx, key_, apertura_.modo); });
  abrirEncabezado();
  if (r) return true;
  ui::error(*this, r.message);
  if (r.refusal == documents::Refusal::Datos && editFacturaProveedor.visible()) editFacturaProveedor.focus();
  return false;
}

// Leaving saves first and stays when the save did not go through; a document left without
// lines gives its number back. The read-only editor only closes.
void TFormularioDocumentosForm::botonSalirClick() {
  if (!apertura_.soloLectura && encabezado_) {
    if (!guardar()) return;
    documents::leave(common::context(session()), key_, apertura_.modo);
  }
  cerrar();
}

void TFormularioDocumentosForm::cerrar() {
  for (ui::Form* consulta : std::initializer_list<ui::Form*>{&session().form<TConsultaTercerosForm>(),
                                                             &session().form<TConsultaProductosForm>()})
    if (consulta->visible()) consulta->close();
  common::context(session()).vEditorDocumentosAbierto = "No";
  timerActiva.setEnabled(false);
  close();
  if (auto alSalir = std::exchange(apertura_.alSalir, nullptr)) alSalir();
}

void TFormularioDocumentosForm::convertir(const std::string& destino) {
  if (rechazado() || !encabezado_) return;
  for (const Conversion& c : kConversiones) {
    if (c.origen != key_.documento || c.destino != destino) continue;
    return ui::confirm(*this, std::string(c.pregunta), [this, destino] {
      auto& ctx = common::context(session());
      documents::Conversion hecha = documents::convert(ctx, key_, destino);
      abrirEncabezado();
      if (!hecha.outcome) return ui::error(*this, hecha.outcome.message);
      abrirConvertido(hecha.target);
    });
  }
}

void TFormularioDocumentosForm::abrirConvertido(const documents::DocumentKey& destino) {
  ui::confirm(*this,
              "Se convirtio la " + documents::mark(key_) + " en la " + documents::mark(destino) +
                  ". Desea abrir el documento al que se convirtió?",
              [this, destino] {
                auto& main = common::mainWindow(session());
                auto& ctx = main.context;
                const auto& tipo = documents::documentType(destino.documento);
                ctx.vEmpresaDocumento = destino.empresa;
                ctx.vSucursalDocumento = destino.sucursal;
                ctx.vCodigoDocumento = tipo.codigo;
                ctx.vNombreDocumento = tipo.nombre;
                ctx.vNombreDocumentos = tipo.nombres;
                ctx.vTipoTercero = tipo.tercero;
                ctx.vNumeroDocumento = std::to_string(destino.numero);
                main.timerAuxiliar.setEnabled(true);
                bool desdeListado = static_cast<bool>(apertura_.alSalir);
                cerrar();
                // The listing showed the source's type; the target opens on its own.
                if (ui::Form* listado = session().findForm("TListadoDocumentosForm"); desdeListado && listado)
                  listado->close();
              });
}
