/*
 * Stores the cheques and deposits that pay a header through one set of functions driven by an
 * Instrument descriptor, which supplies the table, the number, value and date columns, and whether
 * bank columns exist. Every query on a header's rows appends kWhereRef and binds it through
 * bindRef, so rows are matched by company, branch, cross document type and number. save and remove
 * run inside documents::inTransaction: they lock the target row with SELECT ... FOR UPDATE, then
 * write and add the audit row in that same transaction. Lists, sums and number checks read through
 * a plain connection.
 */
#include "documents/payment_instruments.h"

#include <cmath>

#include "common/audit.h"
#include "db/error.h"
#include "documents/document_transaction.h"

namespace payments {

// With conBanco true, insert and update also write BancoCheque and CuentaCheque.
const Instrument kCheques{
    .tabla = "cheques",
    .numero = "NumeroCheque",
    .valor = "ValorCheque",
    .fecha = "FechaCheque",
    .conBanco = true,
    .yaExiste = "Ya existe un cheque con este número",
    .noExiste = "El cheque ya no existe.",
    .cubre = "la suma de los cheques cubre el valor ingresado en la forma de pago cheque, por lo tanto no se "
             "pueden registrar más cheques",
    .excede = "la suma de los cheques no puede ser mayor al valor ingresado en la forma de pago cheque",
    .guardado = "Cheque guardado exitosamente",
    .crea = "CREA CHEQUE PARA ",
    .edita = "EDITA CHEQUE PARA ",
    .elimina = "ELIMINA CHEQUE DE ",
    .modulo = "CHEQUES",
    .moduloElimina = "CHEQUES",
    .pregunta = "Desea eliminar este cheque?, esto eliminará de forma definitiva los datos de este cheque será "
                "irreversible.",
    .tituloRegistrar = "Registrar cheque para ",
    .tituloEditar = "Editar cheque de ",
    .tituloDetalle = "Detalle de cheques para ",
    .sinValor = "No puede relacionar cheques sin digitar un valor en la forma de pago cheque",
};

// With conBanco false, deposits have no bank columns in any statement.
const Instrument kConsignaciones{
    .tabla = "consignaciones",
    .numero = "NumeroConsignacion",
    .valor = "ValorConsignacion",
    .fecha = "FechaConsignacion",
    .conBanco = false,
    .yaExiste = "Ya existe una consignación con este número",
    .noExiste = "La consignación ya no existe.",
    .cubre = "la suma de las consignaciones cubre el valor ingresado en la forma de pago consignación, por lo "
             "tanto no se pueden registrar más consignaciones",
    .excede = "la suma de las consignaciones no puede ser mayor al valor ingresado en la forma de pago consignación",
    .guardado = "Consignación guardado exitosamente",
    .crea = "CREA CONSIGNACIÓN PARA ",
    .edita = "EDITA CONSIGNACIÓN PARA ",
    .elimina = "ELIMINA CONSIGNACIÓN DE ",
    .modulo = "CONSIGNACIONES",
    .moduloElimina = "COSIGNACIONES",
    .pregunta = "Desea eliminar esta consignación?, esto eliminará de forma definitiva los datos de esta "
                "consignación será irreversible.",
    .tituloRegistrar = "Registrar consgnación para ",
    .tituloEditar = "Editar consignación de ",
    .tituloDetalle = "Detalle de consignaciones para ",
    .sinValor = "No puede relacionar consignaciones sin digitar un valor en la forma de pago cosignación",
};

namespace {

// Table and column names below come from the two descriptors above, never from input.
std::string of(const Instrument& i, const std::string& sql) { return sql + " FROM " + i.tabla; }

// The text starts with " WHERE", so callers append further conditions with " AND".
constexpr const char* kWhereRef =
    " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND TipoDocumentoCruce = :Tipo AND "
    "NumeroDocumentoCruce = :Numero";

// Binds the four names kWhereRef uses and returns the same query so further binds chain onto it.
db::Query& bindRef(db::Query& q, const CrossRef& ref) {
  return q.bind("Empresa", ref.empresa).bind("Sucursal", ref.sucursal).bind("Tipo", ref.tipo).bind("Numero", ref.numero);
}

// An empty text becomes SQL NULL, so a blank number or date is stored as NULL rather than as an
// empty string.
db::Value orNull(const std::string& text) { return text.empty() ? db::Value() : db::Value(text); }

// Estado always starts 'Pendiente'; Fecha gets the header's date while the instrument's own date
// goes to its fecha column, and the Tipo column gets Apertura.tipo ("Recibido" or "Girado").
void insert(db::Transaction& tx, const Instrument& i, const Apertura& a, const Entry& e) {
  std::string sql = std::string("INSERT INTO ") + i.tabla + " (Estado, Empresa, Sucursal, Fecha, " + i.numero + ", " +
                    i.valor + ", " + i.fecha + ", TipoDocumentoCruce, NumeroDocumentoCruce, CuentaBanco, Tipo" +
                    (i.conBanco ? ", BancoCheque, CuentaCheque" : "") +
                    ") VALUES ('Pendiente', :Empresa, :Sucursal, :FechaDocumento, :NumeroInstrumento, :Valor, "
                    ":FechaInstrumento, :Tipo, :Numero, :CuentaBanco, :TipoInstrumento" +
                    (i.conBanco ? ", :Banco, :Cuenta" : "") + ")";
  db::Query q = tx.query(sql);
  bindRef(q, a.ref)
      .bind("FechaDocumento", orNull(a.fecha))
      .bind("NumeroInstrumento", orNull(e.numero))
      .bind("Valor", e.valor)
      .bind("FechaInstrumento", orNull(e.fecha))
      .bind("CuentaBanco", e.cuentaBanco)
      .bind("TipoInstrumento", a.tipo);
  // Binds the bank values only for cheques, because only then does the statement name :Banco and
  // :Cuenta.
  if (i.conBanco) q.bind("Banco", e.banco).bind("Cuenta", e.cuenta);
  q.execute();
}

// The row is matched by its header as well as by Id, so an Id belonging to another header changes
// nothing.
void update(db::Transaction& tx, const Instrument& i, const CrossRef& ref, const Entry& e) {
  std::string sql = std::string("UPDATE ") + i.tabla + " SET " + i.numero + " = :NumeroInstrumento, " + i.valor +
                    " = :Valor, " + i.fecha + " = :FechaInstrumento, CuentaBanco = :CuentaBanco" +
                    (i.conBanco ? ", BancoCheque = :Banco, CuentaCheque = :Cuenta" : "") + kWhereRef +
                    " AND Id = :Id";
  db::Query q = tx.query(sql);
  bindRef(q, ref)
      .bind("NumeroInstrumento", orNull(e.numero))
      .bind("Valor", e.valor)
      .bind("FechaInstrumento", orNull(e.fecha))
      .bind("CuentaBanco", e.cuentaBanco)
      .bind("Id", e.id);
  if (i.conBanco) q.bind("Banco", e.banco).bind("Cuenta", e.cuenta);
  q.execute();
}

// FOR UPDATE holds the row until the transaction ends, so a concurrent save or remove of the same
// row waits; nullopt when the row is gone.
std::optional<db::Row> lockRow(db::Transaction& tx, const Instrument& i, const CrossRef& ref, std::int64_t id) {
  db::Query q = tx.query(of(i, "SELECT *") + kWhereRef + " AND Id = :Id FOR UPDATE");
  return bindRef(q, ref).bind("Id", id).optional();
}

}  // namespace

// RV, FV and CI give "Recibido"; any other code, such as RC, gives "Girado".
std::string tipoFor(const std::string& codigo) {
  return codigo == "RV" || codigo == "FV" || codigo == "CI" ? "Recibido" : "Girado";
}

db::Table listFor(db::Connection& c, const Instrument& i, const CrossRef& ref) {
  db::Query q = c.query(of(i, "SELECT *") + kWhereRef + " ORDER BY Id");
  return bindRef(q, ref).table();
}

// COALESCE turns the empty sum into 0. Example: rows of 100 and 50, editing the 50 row with
// exceptId set to its Id, gives 100.
double sumFor(db::Connection& c, const Instrument& i, const CrossRef& ref, std::int64_t exceptId) {
  db::Query q = c.query(of(i, std::string("SELECT COALESCE(SUM(") + i.valor + "), 0) AS Total") + kWhereRef +
                        " AND Id <> :Id");
  return bindRef(q, ref).bind("Id", exceptId).one().number("Total");
}

// Searches the whole table, not just the header's rows; LIMIT 1 because one match decides the
// answer.
bool numberTaken(db::Connection& c, const Instrument& i, const std::string& numero, std::int64_t exceptId) {
  // A deposit may go without a number; those are stored as NULL and never clash.
  if (numero.empty()) return false;
  return c.query(of(i, "SELECT Id") + " WHERE " + i.numero + " = :NumeroInstrumento AND Id <> :Id LIMIT 1")
      .bind("NumeroInstrumento", numero)
      .bind("Id", exceptId)
      .optional()
      .has_value();
}

// Only rows with Id above 0 are offered, in Id order.
std::vector<std::string> bankNames(db::Connection& c) {
  std::vector<std::string> names;
  for (const db::Row& row : c.query("SELECT Banco FROM bancos_listado WHERE Id > 0 ORDER BY Id").all())
    names.push_back(row.text("Banco"));
  return names;
}

// Received instruments go to the company's own accounts whose Empresa and Sucursal match or are
// 'Todas', shown as "Banco-Numero"; given ones go to the third party's CuentaBancaria values,
// skipping empty ones.
std::vector<std::string> destinationAccounts(db::Connection& c, const Apertura& a) {
  std::vector<std::string> accounts;
  if (a.tipo == "Recibido") {
    for (const db::Row& row : c.query("SELECT Banco, Numero FROM bancos WHERE Empresa IN ('Todas', :Empresa) AND "
                                      "Sucursal IN ('Todas', :Sucursal) ORDER BY Banco, Numero")
                                  .bind("Empresa", a.ref.empresa)
                                  .bind("Sucursal", a.ref.sucursal)
                                  .all())
      accounts.push_back(row.text("Banco") + "-" + row.text("Numero"));
    return accounts;
  }
  for (const db::Row& row : c.query("SELECT CuentaBancaria FROM terceros WHERE NumeroIdentificacion = :Tercero")
                                .bind("Tercero", a.tercero)
                                .all())
    if (!row.text("CuentaBancaria").empty()) accounts.push_back(row.text("CuentaBancaria"));
  return accounts;
}

// The same row lockRow reads, but without a lock and outside any transaction.
std::optional<db::Row> stored(db::Connection& c, const Instrument& i, const CrossRef& ref, std::int64_t id) {
  db::Query q = c.query(of(i, "SELECT *") + kWhereRef + " AND Id = :Id");
  return bindRef(q, ref).bind("Id", id).optional();
}

// Order matters: an edited row is locked first and refused with noExiste if it was deleted, then
// the number is checked, then the row is inserted or updated and audited, all committed together.
Saved save(const common::SessionContext& ctx, const Instrument& i, const Apertura& a, const Entry& e) {
  try {
    return documents::inTransaction(ctx, [&](db::Transaction& tx) -> Saved {
      if (e.id != 0 && !lockRow(tx, i, a.ref, e.id)) return {i.noExiste};
      if (numberTaken(tx.connection(), i, e.numero, e.id)) return {i.yaExiste};
      std::int64_t id = e.id;
      if (id == 0) {
        insert(tx, i, a, e);
        // LAST_INSERT_ID is per connection, so it runs on the transaction's own connection to get
        // the row just inserted.
        id = tx.query("SELECT LAST_INSERT_ID() AS Id").one().integer("Id");
      } else {
        update(tx, i, a.ref, e);
      }
      // The action is crea for a new entry and edita otherwise, followed by the header's mark,
      // e.g. "CREA CHEQUE PARA FV-12".
      common::audit(tx, ctx, (e.id == 0 ? i.crea : i.edita) + a.ref.mark(), i.modulo, e.numero);
      return {std::nullopt, id};
    });
  } catch (const db::Error& error) {
    // Another session stored the same number between the check and the write.
    if (!db::isDuplicateKey(error)) throw;
    return {i.yaExiste};
  }
}

// The audit row is written before the delete, with the number read from the locked row, and both
// commit together; when the row is already gone nothing is written and false returns.
bool remove(const common::SessionContext& ctx, const Instrument& i, const CrossRef& ref, std::int64_t id) {
  return documents::inTransaction(ctx, [&](db::Transaction& tx) {
    auto row = lockRow(tx, i, ref, id);
    if (!row) return false;
    common::audit(tx, ctx, i.elimina + ref.mark(), i.moduloElimina, row->text(i.numero));
    db::Query q = tx.query(std::string("DELETE FROM ") + i.tabla + kWhereRef + " AND Id = :Id");
    bindRef(q, ref).bind("Id", id).execute();
    return true;
  });
}

}  // namespace payments
