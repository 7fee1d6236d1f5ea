// treasury/voucher_types.h — the two kinds of cash voucher: payments ("CE") and receipts
// ("CI"), with their names, third-party role, edit permission and the concept → nature rule.
//
//   const treasury::VoucherType& t = treasury::voucherType("CI");   // "Comprobante de ingreso"
//   auto naturaleza = treasury::natureOf("CE", "Gastos");              // "GST"
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace treasury {

struct VoucherType {
  std::string_view codigo;   // "CE", "CI"
  std::string_view nombre;   // "Comprobante de egreso": also the template's name
  std::string_view nombres;  // "Comprobantes de egreso"
  std::string_view rol;      // the third party's role: "Proveedor", "Cliente"
  int permisoEditar;         // editing and deleting
  bool cobrar;               // receipts settle receivables; payments settle payables
};

// Throws std::invalid_argument for any other code, so only these reach a screen.
const VoucherType& voucherType(std::string_view codigo);
bool isVoucherCode(std::string_view codigo);

// The nature a concept gives a voucher of the code; nullopt leaves the stored one.
std::optional<std::string> natureOf(std::string_view codigo, std::string_view concepto);

// A voucher's key.
struct VoucherRef {
  std::string empresa, sucursal, documento;
  std::int64_t numero = 0;
  // "<Empresa>-<Sucursal>-<Documento>-<Numero>", as the audit rows name it.
  std::string audited() const;
};

}  // namespace treasury
