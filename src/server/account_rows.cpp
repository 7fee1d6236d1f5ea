#include "server/account_rows.h"

#include "server/schema.h"

#include <algorithm>
#include <cctype>

namespace server {

std::vector<db::Row> companies(db::Connection& c) {
  return c.query("SELECT * FROM empresas ORDER BY Id ASC").all();
}

std::optional<db::Row> companyById(db::Connection& c, std::string_view idText) {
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

std::optional<std::string> warehouse(db::Connection& c, std::string_view empresa, std::string_view nombre) {
  if (nombre.empty() || !tableExists(c, "bodegas")) return std::nullopt;
  auto rows = c.query("SELECT Nombre FROM bodegas WHERE Empresa = :Empresa AND Nombre = :Nombre")
                  .bind("Empresa", empresa)
                  .bind("Nombre", nombre)
                  .all();
  if (rows.empty()) return std::nullopt;
  return rows.front().text("Nombre");
}

}  // namespace server
