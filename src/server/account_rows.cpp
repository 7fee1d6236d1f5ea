/*
 * Looks up companies and branches in an account database by exact keys, and checks whether a
 * user's company or branch binding still points at existing rows. Every value reaches SQL through
 * bound parameters.
 */
#include "server/account_rows.h"

#include "common/user_binding.h"

#include <algorithm>
#include <cctype>

namespace server {

std::vector<db::Row> companies(db::Connection& c) {
  return c.query("SELECT * FROM empresas ORDER BY Id ASC").all();
}

std::optional<db::Row> companyById(db::Connection& c, std::string_view idText) {
  // At most nine digits, so stoll cannot overflow: "42" is looked up as 42, while "", "-1", "4 2"
  // or a ten-digit text return nullopt without a query.
  bool digits = !idText.empty() && idText.size() <= 9 &&
                std::all_of(idText.begin(), idText.end(), [](unsigned char ch) { return std::isdigit(ch); });
  if (!digits) return std::nullopt;
  return c.query("SELECT * FROM empresas WHERE Id = :Id").bind("Id", std::stoll(std::string(idText))).optional();
}

std::optional<db::Row> companyByName(db::Connection& c, std::string_view razonSocial) {
  return c.query("SELECT * FROM empresas WHERE RazonSocial = :Nombre").bind("Nombre", razonSocial).optional();
}

std::vector<db::Row> branches(db::Connection& c, std::string_view empresa) {
  return c.query("SELECT * FROM sucursales WHERE Empresa = :Empresa ORDER BY Id ASC")
      .bind("Empresa", empresa)
      .all();
}

std::optional<db::Row> branch(db::Connection& c, std::string_view empresa, std::string_view nombre) {
  return c.query("SELECT * FROM sucursales WHERE Empresa = :Empresa AND Nombre = :Nombre")
      .bind("Empresa", empresa)
      .bind("Nombre", nombre)
      .optional();
}

// A branch binding without a company binding is honoured in whichever company has that branch.
std::optional<std::string> bindingRefusal(db::Connection& c, const db::Row& usuario) {
  std::string empresa = usuario.text("Empresa"), sucursal = usuario.text("Sucursal");
  if (common::isBoundToCompany(usuario) && !companyByName(c, empresa))
    return "La empresa asignada a su usuario ya no existe. Consulte con el jefe administrativo.";
  // A user bound to a company but not a branch passes once the company exists; a user bound to
  // neither always passes.
  if (!common::isBoundToBranch(usuario)) return std::nullopt;
  bool found = common::isBoundToCompany(usuario)
                   ? branch(c, empresa, sucursal).has_value()
                   : !c.query("SELECT Id FROM sucursales WHERE Nombre = :Nombre LIMIT 1").bind("Nombre", sucursal).all().empty();
  if (found) return std::nullopt;
  return "La sucursal asignada a su usuario ya no existe. Consulte con el jefe administrativo.";
}

}  // namespace server
