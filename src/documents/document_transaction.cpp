/*
 * Provides the shared pieces of a document action inside its transaction: the process-wide limits,
 * the header lock, the two common refusals and the create or edit audit row.
 */
#include "documents/document_transaction.h"

#include "common/audit.h"
#include "common/text_case.h"

namespace documents {

// One object for the whole process, built on first call; a change made here is what every later
// inTransaction reads.
RulesOptions& rulesOptions() {
  static RulesOptions options;
  return options;
}

// FOR UPDATE holds the row until the transaction ends, so a second action on the same key waits
// here.
std::optional<db::Row> lockHeader(db::Transaction& tx, const DocumentKey& key) {
  return tx
      .query("SELECT * FROM documentos_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
             "Documento = :Documento AND Numero = :Numero FOR UPDATE")
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .optional();
}

Outcome missing(const DocumentKey& key) {
  return Outcome::refused(Refusal::Datos, "No existe el documento " + mark(key));
}

Outcome voided(const DocumentKey& key) {
  return Outcome::refused(Refusal::Anulada, "El documento " + mark(key) + " está anulado, no se puede modificar");
}

void auditHeader(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key, Modo modo) {
  const DocumentType& tipo = documentType(key.documento);
  // Any mode other than Creando is written as an edit; documentType throws std::out_of_range for
  // an unknown code before any audit row is written.
  std::string accion = (modo == Modo::Creando ? "CREA " : "EDITA ") + common::upperCase(tipo.nombre);
  common::audit(tx, ctx, accion, common::upperCase(tipo.nombres), auditKey(key));
}

}  // namespace documents
