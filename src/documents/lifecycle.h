// documents/lifecycle.h — actions on a whole document: creating it, storing its header,
// saving, voiding and restoring, leaving and converting. Each is one transaction with its
// audit row; a refused action writes nothing.
//
//   auto key = documents::create(ctx, "FV");
//   documents::storeHeader(ctx, key, cambios, documents::Modo::Creando);
//   if (auto r = documents::save(ctx, key, documents::Modo::Creando); !r) ui::error(*this, r.message);
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/session_context.h"
#include "db/row.h"
#include "documents/document_types.h"
#include "documents/outcome.h"

namespace documents {

// The editor's mode decides the audit row: "CREA <NOMBRE>" or "EDITA <NOMBRE>".
enum class Modo { Creando, Editando };

// A new document of the session's current company and branch (numbering.h), with its
// audit row.
DocumentKey create(const common::SessionContext& ctx, std::string_view codigo);

// The header row; nullopt when the document does not exist.
std::optional<db::Row> header(const common::SessionContext& ctx, const DocumentKey& key);

// Header columns the editor lets the user change; only those set are written.
struct HeaderChange {
  std::optional<std::string> tercero, vendedor, observaciones, facturaProveedor;
  std::optional<std::string> fecha, vencimiento;  // yyyy-mm-dd
  std::optional<double> reteFuente, reteIca, reteIva, reteCree;  // the totals are recomputed
};
// Refused on a voided document except for its observations.
Outcome storeHeader(const common::SessionContext& ctx, const DocumentKey& key, const HeaderChange& change,
                    Modo modo);

// An "Iniciada" document opened for editing becomes "Registrada".
void reopen(const common::SessionContext& ctx, const DocumentKey& key);

// FC with a total above 0 needs the supplier's invoice number. Stores Letras (the total in
// words + " PESOS"); an RV or FV with no payment registered is paid in cash; an RC or FC is
// all on credit.
Outcome save(const common::SessionContext& ctx, const DocumentKey& key, Modo modo);

// After the save: a document without lines goes back to "Iniciada" so that its number is
// reused. Returns whether it did. The mode names the audit row of that store.
bool leave(const common::SessionContext& ctx, const DocumentKey& key, Modo modo = Modo::Editando);

// "Anulada" reverses every line's stock and frees its serial units; "Registrada" after
// "Anulada" applies them again, refused when another document has taken one of its units
// since. The state is stored with its stock effect. The same state again does nothing.
// An FV made from a delivery note that is still registered moves no stock: its goods left
// with the delivery note; nor does that delivery note while its FV is registered.
Outcome changeState(const common::SessionContext& ctx, const DocumentKey& key, std::string_view estado, Modo modo);

// Copies the source into a new document of the target type and links both (CT to PD, RV,
// FV; PD to RV, FV; RV to FV; OC to RC, FC). Refused for a voided source, without the
// target's create permission, for RV and FV without a default warehouse, and for a source
// already converted into that type. The target's lines move stock and mark serial units as
// line entry does (a line whose warehouse is none of the company's moves in the default
// one), except an RV made into an FV: its goods left already. The whole conversion is
// refused when one serial unit is held by another document.
struct Conversion {
  Outcome outcome;
  DocumentKey target;
};
Conversion convert(const common::SessionContext& ctx, const DocumentKey& source, std::string_view targetCodigo);

}  // namespace documents
