// The document editor's printing: the paper format and the print of the open document.
#include "common/session_context.h"
#include "documents/TFormularioDocumentosForm.h"
#include "printing/TFormatoImpresionForm.h"
#include "printing/print_procedure.h"

void TFormularioDocumentosForm::botonOpcionesClick() { session().form<TFormatoImpresionForm>().show(); }

// The read-only editor prints what is stored without saving.
void TFormularioDocumentosForm::botonImprimirClick() {
  printing::imprimirDocumento(*this, [this]() -> std::optional<printing::Documento> {
    if (!encabezado_ || (!apertura_.soloLectura && !guardar())) return std::nullopt;
    const auto& tipo = documents::documentType(key_.documento);
    return printing::Documento{.empresa = key_.empresa,
                               .sucursal = key_.sucursal,
                               .codigo = key_.documento,
                               .nombre = std::string(tipo.nombre),
                               .numero = key_.numero,
                               .tercero = encabezado_->text("Tercero"),
                               .lineas = gDetalle.rowCount()};
  });
}
