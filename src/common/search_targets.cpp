#include "common/search_targets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "db/connection.h"

namespace common {

namespace {

// CONCAT_WS('', ...) rather than CONCAT: a NULL column (an empty bar code) must not hide the row.
struct Target {
  std::string_view name;
  std::string_view select;     // the listing's rows, with its fixed conditions
  std::string_view condition;  // on :Texto
  std::string_view dateColumn;
  std::string_view order;
};

constexpr std::array kTargets = {
    Target{"Usuarios", "SELECT * FROM usuarios WHERE Id > 0",
           "CONCAT_WS('', Cargo, NumeroIdentificacion, Nombre, Barrio, Ciudad) LIKE :Texto", "", "Id"},
    Target{"Productos", "SELECT * FROM productos WHERE Id > 0",
           "(CONCAT_WS('', Plu, CodigoBarras, Referencia, Nombre, Marca, Fabricante, Grupo) LIKE :Texto "
           "OR Plu IN (SELECT Plu FROM productos_codigos WHERE Codigo LIKE :Texto))",
           "", "Id"},
    Target{"Bodegas", "SELECT * FROM bodegas WHERE Id > 0", "CONCAT_WS('', Nombre, Empresa) LIKE :Texto", "", "Id"},
    Target{"Proveedor", "SELECT * FROM terceros WHERE Id > 0 AND Categoria = 'Proveedor'",
           "CONCAT_WS('', NumeroIdentificacion, Nombre, Barrio, Zona, Ciudad, TelefonoFijo, TelefonoMovil, "
           "TipoEmpresa, Asesor) LIKE :Texto",
           "", "Id"},
    Target{"Cliente", "SELECT * FROM terceros WHERE Id > 0 AND Categoria = 'Cliente'",
           "CONCAT_WS('', NumeroIdentificacion, Nombre, Barrio, Zona, Ciudad, TelefonoFijo, TelefonoMovil, "
           "TipoEmpresa, Asesor) LIKE :Texto",
           "", "Id"},
};

const Target* find(std::string_view name) {
  auto it = std::find_if(kTargets.begin(), kTargets.end(), [&](const Target& t) { return t.name == name; });
  return it == kTargets.end() ? nullptr : &*it;
}

const Target& target(std::string_view name) {
  if (const Target* t = find(name)) return *t;
  throw std::invalid_argument("no listing searches the target " + std::string(name));
}

db::Date date(std::chrono::year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

constexpr std::array<std::string_view, 18> kMarkers = {
    "0(EMP)",  "(SUC)",   "(NUM)",   "(DOC)EP", "(DOC)SP", "(DOC)AJ", "(DOC)TR", "(DOC)OC", "(DOC)RC",
    "(DOC)FC", "(DOC)DP", "(DOC)CT", "(DOC)PD", "(DOC)RV", "(DOC)FV", "(DOC)DC", "(DOC)EG", "(DOC)IG"};

std::size_t findIgnoringCase(const std::string& text, std::string_view marker) {
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  auto it = std::search(text.begin(), text.end(), marker.begin(), marker.end(), same);
  return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

bool isSearchTarget(std::string_view name) { return find(name) != nullptr; }

bool searchUsesDates(std::string_view name) { return !target(name).dateColumn.empty(); }

SearchFilter searchFilter(std::string_view name, const std::string& text, const DateRange& dates) {
  const Target& t = target(name);
  SearchFilter filter{std::string(t.select) + " AND " + std::string(t.condition), {{"Texto", "%" + text + "%"}},
                      std::string(t.order)};
  if (!t.dateColumn.empty()) {
    filter.sql += " AND " + std::string(t.dateColumn) + " BETWEEN :Desde AND :Hasta";
    filter.params.emplace_back("Desde", date(dates.desde));
    filter.params.emplace_back("Hasta", date(dates.hasta));
  }
  return filter;
}

db::Table searchRows(db::Connection& connection, const SearchFilter& filter) {
  db::Query query = connection.query(filter.sql + " ORDER BY " + filter.order);
  for (const auto& [name, value] : filter.params) query.bind(name, value);
  return query.table();
}

std::string withoutBarcodeMarkers(std::string text) {
  for (std::string_view marker : kMarkers)
    for (std::size_t at = findIgnoringCase(text, marker); at != std::string::npos; at = findIgnoringCase(text, marker))
      text.erase(at, marker.size());
  return text;
}

}  // namespace common
