/*
 * Answers look-ups on two fixed tables by linear scan: the voucher kinds keyed by code, and the
 * nature that each (code, concept) pair gives a voucher. A concept not listed for its code yields
 * nullopt, so the caller keeps the stored nature.
 */
#include "treasury/voucher_types.h"

#include <array>
#include <stdexcept>

#include "common/permissions.h"

namespace treasury {

namespace {

constexpr std::array<VoucherType, 2> kTypes{{
    {"CE", "Comprobante de egreso", "Comprobantes de egreso", "Proveedor", perm::EditarEgresos, false},
    {"CI", "Comprobante de ingreso", "Comprobantes de ingreso", "Cliente", perm::EditarIngresos, true},
}};

struct Nature {
  std::string_view codigo, concepto, naturaleza;
};
constexpr std::array<Nature, 7> kNatures{{
    {"CE", "Prestamos", "CXC"},
    {"CE", "Anticipos", "CXP"},
    {"CE", "Gastos", "GST"},
    {"CE", "Otros", "GST"},
    {"CI", "Anticipos", "CXC"},
    {"CI", "Cartera ventas", "CXC"},
    {"CI", "Prestamos", "CXP"},
}};

}  // namespace

bool isVoucherCode(std::string_view codigo) {
  for (const VoucherType& t : kTypes)
    if (t.codigo == codigo) return true;
  return false;
}

const VoucherType& voucherType(std::string_view codigo) {
  for (const VoucherType& t : kTypes)
    if (t.codigo == codigo) return t;
  // Throwing, rather than falling back to some entry, keeps an unknown code from borrowing another
  // kind's names and edit permission.
  throw std::invalid_argument("no voucher of code " + std::string(codigo));
}

std::optional<std::string> natureOf(std::string_view codigo, std::string_view concepto) {
  for (const Nature& n : kNatures)
    if (n.codigo == codigo && n.concepto == concepto) return std::string(n.naturaleza);
  return std::nullopt;
}

std::string VoucherRef::audited() const {
  // For example, empresa "01", sucursal "02", documento "CI" and numero 15 give "01-02-CI-15".
  return empresa + "-" + sucursal + "-" + documento + "-" + std::to_string(numero);
}

}  // namespace treasury
