/*
 * Manages the resoluciones table one cell at a time. addResolution inserts a row for the company
 * on branch 'Principal'. updateResolution edits one whitelisted column and converts its typed text
 * first. deleteResolution removes a row by Id. currentResolution returns the newest row, the
 * highest Id, for a company and branch.
 */
#include "masterdata/resolutions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>
#include <regex>

#include "db/identifier.h"

namespace masterdata {

namespace {

// Only these columns are writable through updateResolution; Id and Empresa are never in this list.
constexpr const char* kColumns[] = {"Sucursal", "Tipo", "Numero", "Fecha", "Prefijo", "Desde", "Hasta",
                                    "Observaciones"};

// "dd/MM/yyyy" as the database writes dates, or nothing when it is no calendar date.
std::optional<std::string> isoDate(const std::string& text) {
  // Requires exactly two, two and four digits, so "1/2/2024" fails. date.ok() then rejects
  // "31/02/2024", while "29/02/2024" returns "2024-02-29".
  static const std::regex kShape(R"((\d{2})/(\d{2})/(\d{4}))");
  std::smatch m;
  if (!std::regex_match(text, m, kShape)) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(std::stoi(m[3])), std::chrono::month(std::stoi(m[2])),
                                   std::chrono::day(std::stoi(m[1]))};
  if (!date.ok()) return std::nullopt;
  return m.str(3) + "-" + m.str(2) + "-" + m.str(1);
}

// The whole text must parse as a non-negative number: "12a", "-5", "" and values beyond int64 all
// give nothing.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

void addResolution(const common::SessionContext& ctx, const std::string& empresa) {
  ctx.company()->query("INSERT INTO resoluciones (Empresa, Sucursal) VALUES (:Empresa, 'Principal')")
      .bind("Empresa", empresa)
      .execute();
}

std::string updateResolution(const common::SessionContext& ctx, std::int64_t id, const std::string& column,
                             const std::string& value) {
  if (std::find(std::begin(kColumns), std::end(kColumns), column) == std::end(kColumns))
    return "Este dato de la resolución no se puede editar.";
  // Columns other than Fecha, Desde and Hasta are stored as the typed text.
  db::Value stored = value;
  if (column == "Fecha") {
    auto date = isoDate(value);
    // An empty Fecha is accepted and clears the cell to NULL; any other text must be a real date.
    if (!date && !value.empty()) return "La fecha debe escribirse como dd/MM/aaaa.";
    stored = date ? db::Value(*date) : db::Value(nullptr);
  } else if (column == "Desde" || column == "Hasta") {
    auto number = wholeNumber(value);
    // Unlike Fecha, an empty Desde or Hasta is refused.
    if (!number) return "El rango de la resolución debe ser un número entero.";
    stored = *number;
  }
  // The column already matched kColumns; Identifier::checked quotes it before it is spliced into
  // the SQL.
  ctx.company()
      ->query("UPDATE resoluciones SET " + db::Identifier::checked(column).quoted() + " = :Valor WHERE Id = :Id")
      .bind("Valor", stored)
      .bind("Id", id)
      .execute();
  // Empty means accepted; an Id with no row updates nothing and still returns empty.
  return {};
}

void deleteResolution(const common::SessionContext& ctx, std::int64_t id) {
  ctx.company()->query("DELETE FROM resoluciones WHERE Id = :Id").bind("Id", id).execute();
}

std::optional<db::Row> currentResolution(db::Connection& c, const std::string& empresa, const std::string& sucursal) {
  return c.query("SELECT r.* FROM resoluciones r WHERE r.Empresa = :Variable1 AND r.Sucursal = :Variable2 "
                 "ORDER BY Id DESC LIMIT 1")
      .bind("Variable1", empresa)
      .bind("Variable2", sucursal)
      .optional();
}

}  // namespace masterdata
