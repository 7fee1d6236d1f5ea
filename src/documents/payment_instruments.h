// documents/payment_instruments.h — the cheques and deposits that pay one header (a sales or
// purchase document, or a cash voucher): their list, sums, number checks, storing and
// deleting, each store with its audit row.
//
//   payments::CrossRef ref{.empresa = e, .sucursal = s, .tipo = "FV", .numero = 12};
//   if (payments::sumFor(c, payments::kCheques, ref) >= monto) ...   // already covered
//   auto saved = payments::save(ctx, payments::kCheques, apertura, entry);
//   if (saved.refusal) return ui::error(*this, *saved.refusal);
//
// A number is unique over its whole table, whatever header it pays; the row being edited is
// never compared with itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "db/connection.h"
#include "db/row.h"

namespace payments {

// The header a cheque or deposit pays.
struct CrossRef {
  std::string empresa, sucursal;
  std::string tipo;  // "FV", "RC", "CI", ...
  std::int64_t numero = 0;
  std::string mark() const { return tipo + "-" + std::to_string(numero); }
};

// What tells cheques from deposits: their table and columns, and the texts the user reads.
struct Instrument {
  const char* tabla;
  const char* numero;  // column of the cheque or deposit number
  const char* valor;
  const char* fecha;
  bool conBanco;  // cheques name the issuing bank and account
  const char* yaExiste;
  const char* noExiste;  // the row was deleted meanwhile
  const char* cubre;
  const char* excede;
  const char* guardado;
  const char* crea;     // audit actions; the header's mark follows
  const char* edita;
  const char* elimina;
  const char* modulo;
  const char* moduloElimina;
  const char* pregunta;  // delete question, without "CONFIRMACIÓN: "
  const char* tituloRegistrar;  // entry titles; the mark follows
  const char* tituloEditar;
  const char* tituloDetalle;  // list title; code + " No. " + number follow
  const char* sinValor;       // relating with no amount in the payment form
};
extern const Instrument kCheques;
extern const Instrument kConsignaciones;

// Where the list and the entry stand: the header paid and the payment window's amount.
struct Apertura {
  CrossRef ref;
  std::string fecha;    // the header's date, yyyy-mm-dd
  std::string tipo;     // "Recibido" or "Girado"
  std::string tercero;  // whose bank accounts a "Girado" instrument goes to
  double monto = 0;     // the payment form's cheque or deposit amount
};
// "Recibido" for what sales documents and income vouchers receive, "Girado" otherwise.
std::string tipoFor(const std::string& codigo);

// Every row paying the header, every column.
db::Table listFor(db::Connection& c, const Instrument& i, const CrossRef& ref);
// The sum of their values, leaving out row exceptId (the row being edited); 0 when none.
double sumFor(db::Connection& c, const Instrument& i, const CrossRef& ref, std::int64_t exceptId = 0);
// Whether a row other than exceptId holds the number, in any header.
bool numberTaken(db::Connection& c, const Instrument& i, const std::string& numero, std::int64_t exceptId);

// "Banco del cheque:" items: the bank names.
std::vector<std::string> bankNames(db::Connection& c);
// "Cuenta destino:" items: the company's accounts ("Banco-Numero") of the header's company
// and branch for what is received, the third party's accounts for what is given.
std::vector<std::string> destinationAccounts(db::Connection& c, const Apertura& a);

struct Entry {
  std::int64_t id = 0;  // 0: a new row
  std::string numero;
  double valor = 0;
  std::string fecha;  // the instrument's own date, yyyy-mm-dd
  std::string cuentaBanco;
  std::string banco, cuenta;  // cheques only
};
// A stored row of the header, nullopt when there is none.
std::optional<db::Row> stored(db::Connection& c, const Instrument& i, const CrossRef& ref, std::int64_t id);
struct Saved {
  std::optional<std::string> refusal;  // shown after "ERROR: "; nothing stored
  std::int64_t id = 0;
};
// A new row starts "Pendiente" with the header's company, branch, date and Tipo. A number
// another row holds is refused, also when another session stored it meanwhile.
Saved save(const common::SessionContext& ctx, const Instrument& i, const Apertura& a, const Entry& e);
// Deletes the header's row id with its audit row; false when it was gone already.
bool remove(const common::SessionContext& ctx, const Instrument& i, const CrossRef& ref, std::int64_t id);

}  // namespace payments
