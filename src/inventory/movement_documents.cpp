/*
 * Carries out the actions on a whole movement document: the editing actions each run inside
 * inMovementTransaction and end with an audit row from auditMovementHeader. Statements address the
 * document through keyedQuery with its MovementKey and the maestro or detalle table that
 * movementKind gives for its code. Every state or column change first takes the header with
 * lockMovementHeader. Stock follows the state: moveLines reverses or reapplies each stored line
 * through moveMovementLine before the new Estado is written.
 */
#include "inventory/movement_documents.h"

#include <chrono>
#include <cstdio>

#include "common/document_numbering.h"
#include "inventory/movement_effect.h"
#include "inventory/movement_kinds.h"
#include "inventory/movement_transaction.h"

namespace inventory {

namespace {

constexpr std::size_t kObservaciones = 255;  // the column's width, in characters

// The insert and the reuse clause set the same columns (Registrada, Seleccione, the user, the
// server's date and time); the binder supplies Empresa, Sucursal and Usuario to whichever
// statement common::claimNumber runs.
MovementKey claimNumber(db::Transaction& tx, const common::SessionContext& ctx, std::string_view codigo) {
  const MovementKind& kind = movementKind(codigo);
  const std::string table(kind.maestro);
  const std::string insert = "INSERT INTO " + table +
                             " (Estado, Empresa, Sucursal, Numero, Concepto, Usuario, Fecha, Hora) VALUES "
                             "('Registrada', :Empresa, :Sucursal, :Numero, 'Seleccione', :Usuario, CURDATE(), "
                             "CURTIME())";
  // A reused number keeps its lines, and so its totals and observations.
  const common::NumberedHeaders headers{
      .label = kind.codigo,
      .table = kind.maestro,
      .scope = "Empresa = :Empresa AND Sucursal = :Sucursal",
      .reuse = "Estado = 'Registrada', Concepto = 'Seleccione', Usuario = :Usuario, Fecha = CURDATE(), "
               "Hora = CURTIME()",
      .insert = insert};
  // numero starts at 0 and is replaced by the claimed number; usuario is read once and bound with
  // the same value on every attempt.
  MovementKey key{std::string(codigo), ctx.empresa(), ctx.sucursal(), 0};
  const std::string usuario = ctx.usuario();
  key.numero = common::claimNumber(
      tx, headers,
      [&](db::Query& q) { q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Usuario", usuario); },
      movementOptions().numberAttempts);
  return key;
}

// Writes Estado alone; each caller here has locked the header before and writes the audit row
// after.
void storeState(db::Transaction& tx, const MovementKey& key, std::string_view estado) {
  keyedQuery(tx, key, movementKind(key.codigo).maestro,
             "UPDATE {T} SET Estado = :Estado WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
             "Numero = :Numero")
      .bind("Estado", estado)
      .execute();
}

// Id order means moveLines applies or reverses lines in the order they were entered.
std::vector<db::Row> linesOf(db::Transaction& tx, const MovementKey& key) {
  return keyedQuery(tx, key, movementKind(key.codigo).detalle,
                    "SELECT * FROM {T} WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero "
                    "ORDER BY Id ASC")
      .all();
}

// Voiding reverses every line; restoring applies them again and stops at the first unit that
// another document took meanwhile (the transaction then undoes what was applied).
MovementOutcome moveLines(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key,
                          Sense sense) {
  // One MovementWarehouses serves all lines of the call; the first refused line's outcome is
  // returned unchanged and later lines are not visited.
  const MovementKind& kind = movementKind(key.codigo);
  MovementWarehouses warehouses(tx, ctx);
  for (const db::Row& row : linesOf(tx, key))
    if (auto r = moveMovementLine(tx, key, storedLine(kind, row), warehouses, sense); !r) return r;
  return {};
}

// Exactly ten characters and exactly three parsed fields are required, since a fourth from %c
// means trailing text; the calendar check then rejects "2024-02-30" and accepts "2024-02-29".
bool isDate(const std::string& iso) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  if (iso.size() != 10 || std::sscanf(iso.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return false;
  return std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)).ok();
}

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so "año" is 4 bytes but 3
// characters.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// The concept the header holds stays acceptable after it is hidden from the list, so that an
// older document can still be saved.
bool isConcept(db::Transaction& tx, std::string_view codigo, std::string_view concepto, const db::Row& head) {
  // "Seleccione" and the stored concept pass without a lookup; any other name must be a shown
  // concept of this document code.
  if (concepto == "Seleccione" || concepto == head.text("Concepto")) return true;
  return tx.query("SELECT 1 FROM conceptos WHERE Documento = :Documento AND Mostrar = 1 AND Nombre = :Nombre")
      .bind("Documento", codigo)
      .bind("Nombre", concepto)
      .optional()
      .has_value();
}

MovementOutcome headerChangeRefusal(db::Transaction& tx, const MovementKey& key, const db::Row& head,
                                    const MovementHeaderChange& change) {
  // Checks run concept, date, observations and stop at the first failure; fields left unset are
  // not checked.
  auto refuse = [](std::string m) { return MovementOutcome::refused(MovementRefusal::Datos, std::move(m)); };
  if (change.concepto && !isConcept(tx, key.codigo, *change.concepto, head))
    return refuse("El concepto " + *change.concepto + " no es uno de los conceptos del documento");
  if (change.fecha && !isDate(*change.fecha)) return refuse("Digite una fecha válida");
  if (change.observaciones && characters(*change.observaciones) > kObservaciones)
    return refuse("Las observaciones no pueden pasar de " + std::to_string(kObservaciones) + " caracteres");
  return {};
}

MovementOutcome storeHeaderIn(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key,
                              const MovementHeaderChange& change, Modo modo) {
  // Locking and validation both come before any UPDATE, so a refused change leaves the header as
  // it was.
  auto head = lockMovementHeader(tx, key);
  if (!head) return movementMissing(key);
  if (auto r = headerChangeRefusal(tx, key, *head, change); !r) return r;
  // One UPDATE per set column; the column name comes only from the three literals passed below.
  auto column = [&](const char* name, const std::optional<std::string>& value) {
    if (!value) return;
    keyedQuery(tx, key, movementKind(key.codigo).maestro,
               std::string("UPDATE {T} SET ") + name +
                   " = :Valor WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero")
        .bind("Valor", *value)
        .execute();
  };
  column("Concepto", change.concepto);
  column("Fecha", change.fecha);
  column("Observaciones", change.observaciones);
  // The audit row is written even when no column was set.
  auditMovementHeader(tx, ctx, key, modo);
  return {};
}

MovementOutcome changeStateIn(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key,
                              std::string_view estado, Modo modo) {
  // Checked before the header is locked, so a bad state touches nothing.
  if (estado != "Registrada" && estado != "Anulada")
    return MovementOutcome::refused(MovementRefusal::Datos, "Estado no válido: " + std::string(estado));
  auto head = lockMovementHeader(tx, key);
  if (!head) return movementMissing(key);
  const std::string previo = head->text("Estado");
  // Same state: no stock move, no state write and no audit row.
  if (previo == estado) return {};
  // Lines move only on these two transitions; from any other stored state, such as "Iniciada", the
  // new state is stored and audited without moving stock.
  if (previo == "Registrada" && estado == "Anulada") {
    if (auto r = moveLines(tx, ctx, key, Sense::Reverse); !r) return r;
  } else if (previo == "Anulada" && estado == "Registrada") {
    if (auto r = moveLines(tx, ctx, key, Sense::Apply); !r) return r;
  }
  // Stored only after every line has moved, in the same transaction.
  storeState(tx, key, estado);
  auditMovementHeader(tx, ctx, key, modo);
  return {};
}

bool leaveIn(db::Transaction& tx, const common::SessionContext& ctx, const MovementKey& key, Modo modo) {
  auto head = lockMovementHeader(tx, key);
  // A missing header, or one already "Iniciada", is left alone and reported as not done.
  if (!head || head->text("Estado") == "Iniciada") return false;
  // LIMIT 1 makes this an existence test: a single line keeps the document as it is.
  bool hasLines = keyedQuery(tx, key, movementKind(key.codigo).detalle,
                             "SELECT 1 FROM {T} WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                             "Numero = :Numero LIMIT 1")
                      .optional()
                      .has_value();
  if (hasLines) return false;
  storeState(tx, key, "Iniciada");
  auditMovementHeader(tx, ctx, key, modo);
  return true;
}

}  // namespace

std::string movementMark(const MovementKey& key) { return key.codigo + "-" + std::to_string(key.numero); }

std::string movementAuditKey(const MovementKey& key) {
  return key.empresa + "-" + key.sucursal + "-" + std::to_string(key.numero);
}

MovementOptions& movementOptions() {
  // One function-local instance, created on first call; changes made through the returned
  // reference reach every later action.
  static MovementOptions options;
  return options;
}

MovementKey createMovement(const common::SessionContext& ctx, std::string_view codigo) {
  // Called only for its check, so an unknown code throws before any transaction begins or number
  // is claimed.
  movementKind(codigo);
  return inMovementTransaction(ctx, [&](db::Transaction& tx) {
    MovementKey key = claimNumber(tx, ctx, codigo);
    auditMovementHeader(tx, ctx, key, Modo::Creando);
    return key;
  });
}

void reopenMovement(const common::SessionContext& ctx, const MovementKey& key) {
  // The lambda's bool is discarded; a missing header or any state other than "Iniciada" is left
  // untouched with no audit row.
  inMovementTransaction(ctx, [&](db::Transaction& tx) {
    auto head = lockMovementHeader(tx, key);
    if (!head || head->text("Estado") != "Iniciada") return false;
    storeState(tx, key, "Registrada");
    auditMovementHeader(tx, ctx, key, Modo::Editando);
    return true;
  });
}

std::optional<db::Row> movementHeader(const common::SessionContext& ctx, const MovementKey& key) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  // Reads through a transaction of its own on the leased connection and writes nothing.
  return keyedQuery(tx, key, movementKind(key.codigo).maestro,
                    "SELECT * FROM {T} WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Numero = :Numero")
      .optional();
}

std::vector<db::Row> movementLines(const common::SessionContext& ctx, const MovementKey& key) {
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  return linesOf(tx, key);
}

std::vector<std::string> movementConcepts(const common::SessionContext& ctx, std::string_view codigo) {
  db::Lease c = ctx.company();
  std::vector<std::string> names;
  // Only concepts with Mostrar = 1, in Id order.
  for (const db::Row& row : c->query("SELECT Nombre FROM conceptos WHERE Documento = :Variable AND Mostrar = 1 "
                                     "ORDER BY Id")
                                .bind("Variable", codigo)
                                .all())
    names.push_back(row.text("Nombre"));
  return names;
}

std::vector<std::string> movementWarehouses(const common::SessionContext& ctx) {
  db::Lease c = ctx.company();
  std::vector<std::string> names;
  // Only warehouses of the session's company, in Id order.
  for (const db::Row& row :
       c->query("SELECT Nombre FROM bodegas WHERE Empresa = :Empresa ORDER BY Id").bind("Empresa", ctx.empresa()).all())
    names.push_back(row.text("Nombre"));
  return names;
}

MovementOutcome storeMovementHeader(const common::SessionContext& ctx, const MovementKey& key,
                                    const MovementHeaderChange& change, Modo modo) {
  // The matching ...In helper does the work; this wrapper only gives it its transaction.
  return inMovementTransaction(ctx, [&](db::Transaction& tx) { return storeHeaderIn(tx, ctx, key, change, modo); });
}

MovementOutcome changeMovementState(const common::SessionContext& ctx, const MovementKey& key,
                                    std::string_view estado, Modo modo) {
  return inMovementTransaction(ctx, [&](db::Transaction& tx) { return changeStateIn(tx, ctx, key, estado, modo); });
}

bool leaveMovement(const common::SessionContext& ctx, const MovementKey& key, Modo modo) {
  return inMovementTransaction(ctx, [&](db::Transaction& tx) { return leaveIn(tx, ctx, key, modo); });
}

}  // namespace inventory
