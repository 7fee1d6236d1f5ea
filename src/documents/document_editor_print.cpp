// The document editor's printing: the paper format and the print of the open document.
#include "common/session_context.h"
#include "documents/TFormularioDocumentosForm.h"
#include "masterdata/third_parties.h"
#include "printing/TFormatoImpresionForm.h"
#include "printing/print_procedure.h"

void TFormularioDocumentosForm::botonOpcionesClick() { session().form<TFormatoImpresionForm>().show(); }

std::string TFormularioDocumentosForm::correoTercero() {
  // Needs a loaded header. The result is empty when the header's third party is not found.
  auto tercero = masterdata::thirdParty(common::context(session()), encabezado_->text("Tercero"));
  return tercero ? tercero->text("CorreoElectronico") : std::string();
}

// The read-only editor prints what is stored without saving.
void TFormularioDocumentosForm::botonImprimirClick() {
  printing::imprimirDocumento(*this, [this]() -> std::optional<printing::Documento> {
    // Returning nullopt prints nothing. That happens without a header, or, in an editable editor,
    // when guardar() fails.
    if (!encabezado_ || (!apertura_.soloLectura && !guardar())) return std::nullopt;
    const auto& tipo = documents::documentType(key_.documento);
    return printing::Documento{.empresa = key_.empresa,
                               .sucursal = key_.sucursal,
                               .codigo = key_.documento,
                               .nombre = std::string(tipo.nombre),
                               .numero = key_.numero,
                               .correo = correoTercero(),
                               .lineas = gDetalle.rowCount()};
  });
}
