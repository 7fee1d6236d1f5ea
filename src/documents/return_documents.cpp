// Actions on a whole return: numbering, reading, the header store, state, leaving, deletion.
#include <cmath>

#include "common/audit.h"
#include "common/date_box_text.h"
#include "common/document_numbering.h"
#include "common/permissions.h"
#include "documents/return_rules.h"
#include "documents/return_transaction.h"

namespace documents {

namespace {

// Also used as the limit in the refusal message; the editor's memo is capped at the same 255.
constexpr std::size_t kObservaciones = 255;  // the column's width, in characters

ReturnOutcome refuse(ReturnRefusal r, std::string m) { return ReturnOutcome::refused(r, std::move(m)); }

// Rounds to whole cents so that amounts can be compared exactly. Example: 1234.5 becomes 123450.
long long cents(double amount) { return std::llround(amount * 100); }

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). Example: "ñ" is bytes 0xC3
// 0xB1 and counts as 1.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// Ordered by Id, so lines are moved and shown in the order they were added.
std::vector<db::Row> linesOf(db::Transaction& tx, const ReturnKey& key) {
  return returnQuery(tx, key,
                     "SELECT * FROM devoluciones_detalle WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                     "Numero = :Numero ORDER BY Id ASC")
      .all();
}

// A reused number starts over: it has no lines, and its old crossing is no longer chosen.
ReturnKey claimNumber(db::Transaction& tx, const common::SessionContext& ctx) {
  // `reuse` resets a reused header to Registrada with no crossing or concept, stamped with the
  // current user, date and time; `insert` creates a header for a new number.
  const common::NumberedHeaders headers{
      .label = "DV",
      .table = "devoluciones_maestro",
      .scope = "Empresa = :Empresa AND Sucursal = :Sucursal",
      .reuse = "Estado = 'Registrada', TipoDocumentoCruce = '', NumeroDocumentoCruce = 0, Concepto = '', "
               "Usuario = :Usuario, Fecha = CURDATE(), Hora = CURTIME()",
      .insert = "INSERT INTO devoluciones_maestro (Estado, Empresa, Sucursal, Numero, TipoDocumentoCruce, Usuario, "
                "Fecha, Hora) VALUES ('Registrada', :Empresa, :Sucursal, :Numero, '', :Usuario, CURDATE(), "
                "CURTIME())"};
  // The number stays 0 until claimNumber returns. The bind lambda fills the scope and user
  // placeholders that both statements use.
  ReturnKey key{ctx.empresa(), ctx.sucursal(), 0};
  const std::string usuario = ctx.usuario();
  key.numero = common::claimNumber(
      tx, headers,
      [&](db::Query& q) { q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Usuario", usuario); },
      returnOptions().numberAttempts);
  return key;
}

ReturnOutcome storeHeaderIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key,
                            const ReturnHeaderChange& change, Modo modo) {
  // Every check runs before any UPDATE, so a refusal writes nothing.
  if (!lockReturnHeader(tx, key)) return returnMissing(key);
  std::optional<std::string> fecha;
  if (change.fecha) {
    fecha = common::isoDate(*change.fecha);
    if (!fecha) return refuse(ReturnRefusal::Datos, "Digite una fecha válida");
  }
  // Length is measured in characters, not bytes. Example: 255 letters "á" are 510 bytes and still
  // pass.
  if (change.observaciones && characters(*change.observaciones) > kObservaciones)
    return refuse(ReturnRefusal::Datos,
                  "Las observaciones no pueden pasar de " + std::to_string(kObservaciones) + " caracteres");
  // Runs one UPDATE per field that was given; an absent field is skipped, and the column name only
  // ever comes from the two literals below.
  auto column = [&](const char* name, const std::optional<std::string>& value) {
    if (!value) return;
    returnQuery(tx, key,
                std::string("UPDATE devoluciones_maestro SET ") + name +
                    " = :Valor WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero")
        .bind("Valor", *value)
        .execute();
  };
  column("Fecha", fecha);
  column("Observaciones", change.observaciones);
  // Audited even when neither field was given, as happens with guardar(true) on printing.
  auditReturnHeader(tx, ctx, key, modo);
  return {};
}

// Restoring brings the stock back only while the document may still be returned by this return.
ReturnOutcome restoreCheck(db::Transaction& tx, const ReturnKey& key, const db::Row& head) {
  const std::string tipo = head.text("TipoDocumentoCruce");
  // A non-crossing type has no document to check, so restoring it passes.
  if (!isReturnCrossType(tipo)) return {};
  return lockCrossedDocument(tx, key, tipo, head.integer("NumeroDocumentoCruce"), false).outcome;
}

ReturnOutcome changeStateIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key,
                            std::string_view estado, Modo modo) {
  // Only these two states are accepted here; Iniciada is set only by leaveIn.
  if (estado != "Registrada" && estado != "Anulada")
    return refuse(ReturnRefusal::Datos, "Estado no válido: " + std::string(estado));
  auto head = lockReturnHeader(tx, key);
  if (!head) return returnMissing(key);
  const std::string previo = head->text("Estado");
  // Choosing the current state again moves no stock and writes no audit row.
  if (previo == estado) return {};
  const bool anula = estado == "Anulada";
  if (!anula) {
    // The crossed document is checked before any line moves stock, so a refused restore moves
    // none.
    if (auto r = restoreCheck(tx, key, *head); !r) return r;
  }
  const std::string tipo = head->text("TipoDocumentoCruce");
  // Voiding reverses each line's stock and restoring applies it again; the first line that fails
  // returns its refusal, and storing the state and the audit are then skipped.
  for (const db::Row& line : linesOf(tx, key))
    if (auto r = moveReturnLine(tx, key, tipo, line, anula ? ReturnSense::Reverse : ReturnSense::Apply); !r) return r;
  storeReturnState(tx, key, estado);
  auditReturnHeader(tx, ctx, key, modo);
  // Passed the header as it was read before the change.
  returnOwedChanged(tx, *head);
  return {};
}

bool leaveIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key, Modo modo) {
  auto head = lockReturnHeader(tx, key);
  // Returns false for a missing header, one already Iniciada, or one with lines; only an empty
  // return is marked Iniciada.
  if (!head || head->text("Estado") == "Iniciada") return false;
  if (returnQuery(tx, key,
                  "SELECT 1 FROM devoluciones_detalle WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                  "Numero = :Numero LIMIT 1")
          .optional())
    return false;
  storeReturnState(tx, key, "Iniciada");
  auditReturnHeader(tx, ctx, key, modo);
  return true;
}

ReturnOutcome deleteIn(db::Transaction& tx, const common::SessionContext& ctx, const ReturnKey& key) {
  auto head = lockReturnHeader(tx, key);
  if (!head) return returnMissing(key);
  const std::string numero = std::to_string(key.numero);
  // A posted return is refused first, whatever its state.
  if (head->integer("Contabilizado") != 0)
    return refuse(ReturnRefusal::Datos, "La devolución " + numero + " tiene asiento contable; no se puede eliminar.");
  // Only a Registrada return with lines still has stock moved; an Anulada one has had its stock
  // reversed and may be deleted.
  const bool mueve = head->text("Estado") == "Registrada" && !linesOf(tx, key).empty();
  if (mueve)
    return refuse(ReturnRefusal::Datos, "La devolución " + numero +
                                            " tiene movimientos de inventario; anúlela primero para poder eliminarla.");
  // Audited before the rows are deleted. Detail rows are deleted before the header.
  common::audit(tx, ctx, "ELIMINA DEVOLUCIÓN", "DEVOLUCIONES", returnAuditKey(key));
  for (const char* table : {"devoluciones_detalle", "devoluciones_maestro"})
    returnQuery(tx, key,
                std::string("DELETE FROM ") + table +
                    " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero")
        .execute();
  returnOwedChanged(tx, *head);
  return {};
}

}  // namespace

std::string returnAuditKey(const ReturnKey& key) {
  // Example: empresa "1", sucursal "3", numero 42 gives "1-3-42".
  return key.empresa + "-" + key.sucursal + "-" + std::to_string(key.numero);
}

ReturnOptions& returnOptions() {
  // A function-local static: one shared instance, built on first call.
  static ReturnOptions options;
  return options;
}

bool isReturnCrossType(std::string_view tipo) { return tipo == "RC" || tipo == "FC" || tipo == "RV" || tipo == "FV"; }

std::string returnConcept(std::string_view tipo) {
  if (tipo == "RC" || tipo == "FC") return "Devolución a proveedor";
  if (tipo == "RV" || tipo == "FV") return "Devolución de cliente";
  return {};
}

// Each later match overrides an earlier one.
std::string settlementKind(const db::Row& crossed) {
  // Each payment column is compared in cents with the total. Example: Total 50, Credito 50, others
  // 0 gives "Credito". A split payment matches no column and gives "". With Total 0 and every
  // column 0, Bono matches last and gives "Efectivo".
  const long long total = cents(crossed.number("Total"));
  std::string kind;
  for (auto [column, name] : {std::pair{"Efectivo", "Efectivo"}, {"Credito", "Credito"}, {"Cheque", "Efectivo"},
                              {"Tarjeta", "Efectivo"}, {"Consignacion", "Efectivo"}, {"Bono", "Efectivo"}})
    if (cents(crossed.number(column)) == total) kind = name;
  return kind;
}

ReturnKey createReturn(const common::SessionContext& ctx) {
  // The number is claimed and audited in one transaction.
  return inReturnTransaction(ctx, [&](db::Transaction& tx) {
    ReturnKey key = claimNumber(tx, ctx);
    auditReturnHeader(tx, ctx, key, Modo::Creando);
    return key;
  });
}

void reopenReturn(const common::SessionContext& ctx, const ReturnKey& key) {
  inReturnTransaction(ctx, [&](db::Transaction& tx) {
    auto head = lockReturnHeader(tx, key);
    // Only an Iniciada return is set back to Registrada; the returned bool is discarded.
    if (!head || head->text("Estado") != "Iniciada") return false;
    storeReturnState(tx, key, "Registrada");
    auditReturnHeader(tx, ctx, key, Modo::Editando);
    return true;
  });
}

std::optional<db::Row> returnHeader(const common::SessionContext& ctx, const ReturnKey& key) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // A plain read with no lock, unlike the locked reads inside the actions.
  return returnQuery(tx, key,
                     "SELECT * FROM devoluciones_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                     "Numero = :Numero")
      .optional();
}

std::vector<db::Row> returnLines(const common::SessionContext& ctx, const ReturnKey& key) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  return linesOf(tx, key);
}

ReturnOutcome storeReturnHeader(const common::SessionContext& ctx, const ReturnKey& key,
                                const ReturnHeaderChange& change, Modo modo) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return storeHeaderIn(tx, ctx, key, change, modo); });
}

ReturnOutcome changeReturnState(const common::SessionContext& ctx, const ReturnKey& key, std::string_view estado,
                                Modo modo) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return changeStateIn(tx, ctx, key, estado, modo); });
}

bool leaveReturn(const common::SessionContext& ctx, const ReturnKey& key, Modo modo) {
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return leaveIn(tx, ctx, key, modo); });
}

ReturnOutcome deleteReturn(const common::SessionContext& ctx, const ReturnKey& key) {
  // The permission is checked before any transaction is opened.
  if (!perm::allowed(ctx.vPermisos, perm::EditarDevoluciones))
    return refuse(ReturnRefusal::Permiso, std::string(perm::kRefusal));
  return inReturnTransaction(ctx, [&](db::Transaction& tx) { return deleteIn(tx, ctx, key); });
}

}  // namespace documents
