/*
 * Fills a company database with a year of sales and purchase document headers for the list
 * benchmarks. addDocumentHistory first adds five users, then the customers and suppliers, and
 * reads the suppliers' and customers' numbers back by category. It then draws every header from
 * one generator seeded with history.seed and writes all of them through one bulk insert in one
 * transaction. Types are chosen by percentage weights and branches lean towards the first one.
 * Numbers count up per branch and type, and dates advance evenly through the year.
 */
#include "document_history.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "demo/bulk_insert.h"
#include "demo/third_parties.h"
#include "db/transaction.h"

namespace bench {

namespace {

// A document type: its code, whether it is a sale (drawn against customers and given a seller) or
// a purchase (drawn against suppliers, with no seller), and its weight. The seven weights add up
// to 100, which matches the below(100) draw.
struct Kind {
  const char* codigo;
  bool venta;
  int peso;  // share of the documents, in percent
};
// Invoices dominate, as in a shop.
constexpr std::array<Kind, 7> kKinds = {{{"FV", true, 40},
                                         {"RV", true, 10},
                                         {"CT", true, 8},
                                         {"PD", true, 7},
                                         {"OC", false, 10},
                                         {"RC", false, 5},
                                         {"FC", false, 20}}};

const std::array<const char*, 5> kNombres = {"Laura Restrepo", "Carlos Mejia", "Diana Ospina", "Jorge Quintero",
                                             "Paula Cardenas"};

// Users are copied into the global login table, where numbers and e-mails are unique across
// accounts: both carry a number of this database's own.
std::vector<std::string> addUsers(db::Connection& c) {
  std::string base = c.query("SELECT DATABASE() AS Base").one().text("Base");
  // Hashing the database name modulo 100,000,000 gives a prefix. Each user id is that prefix
  // followed by the index 0 to 4, so a prefix of 1234 yields the ids 12340 to 12344.
  std::string cuenta = std::to_string(std::hash<std::string>{}(base) % 100000000);
  std::vector<std::string> ids;
  db::Transaction tx(c);
  demo::BulkInsert users(tx, "usuarios", {"NumeroIdentificacion", "Nombre", "CorreoElectronico", "Empresa", "Sucursal"});
  for (std::size_t i = 0; i < kNombres.size(); ++i) {
    ids.push_back(cuenta + std::to_string(i));
    users.add({ids.back(), kNombres[i], "usuario" + ids.back() + "@bench.co", "Todas", "Todas"});
  }
  users.finish();
  tx.commit();
  return ids;
}

// Returns the numbers in Id order, so front() is the first third party of that category that was
// inserted. A category with no rows gives an empty vector.
std::vector<std::string> thirdParties(db::Connection& c, const char* categoria) {
  std::vector<std::string> ids;
  for (const db::Row& row : c.query("SELECT NumeroIdentificacion FROM terceros WHERE Categoria = :Categoria ORDER BY Id")
                                .bind("Categoria", categoria)
                                .all())
    ids.push_back(row.text("NumeroIdentificacion"));
  return ids;
}

// chrono's month and day convert only to unsigned, so each goes through unsigned before becoming
// int.
db::Date date(std::chrono::sys_days day) {
  std::chrono::year_month_day ymd{day};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

HistoryAdded addDocumentHistory(db::Connection& c, const DocumentHistory& history) {
  HistoryAdded added;
  added.usuarios = addUsers(c);
  added.usuarioNombre = kNombres[0];
  demo::addThirdParties(c, {.customers = history.customers, .suppliers = history.suppliers, .seed = history.seed});
  std::vector<std::string> clientes = thirdParties(c, "Cliente");
  std::vector<std::string> proveedores = thirdParties(c, "Proveedor");
  added.cliente = clientes.front();

  std::mt19937_64 random(history.seed);
  // Returns a value in [0, n) by taking the generator's output modulo n. Because every draw in the
  // loop shares one generator, the order of the draws fixes the output for a given seed.
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // One counter per pair of branch index and type code. Each code pointer comes from kKinds, so
  // each type has exactly one key per branch.
  std::map<std::pair<std::size_t, const char*>, int> numeros;
  std::chrono::sys_days first{std::chrono::year{history.year} / 1 / 1};
  db::Transaction tx(c);
  demo::BulkInsert rows(tx, "documentos_maestro",
                        {"Estado", "Empresa", "Sucursal", "Documento", "Numero", "Fecha", "Hora", "Usuario",
                         "Vendedor", "Tercero", "SubTotal", "Iva", "Total", "Efectivo", "Credito", "Contabilizado"});
  for (std::size_t i = 0; i < history.documents; ++i) {
    // Subtracts the weights in order until the pick drops below zero. For example, 45 becomes 5
    // after FV and −5 after RV, so RV is chosen.
    int pick = static_cast<int>(below(100));
    const Kind* kind = &kKinds.front();
    for (const Kind& k : kKinds)
      if ((pick -= k.peso) < 0) {
        kind = &k;
        break;
      }
    // Three documents in five at the first branch.
    std::size_t otras = history.sucursales.size() - 1;
    // With one branch, everything goes to branch 0 and below(5) is never drawn. Otherwise 3 draws
    // in 5 pick branch 0, and the rest spread evenly over the other branches.
    std::size_t sucursal = otras == 0 || below(5) < 3 ? 0 : 1 + below(otras);
    int numero = ++numeros[{sucursal, kind->codigo}];
    const auto& terceros = kind->venta ? clientes : proveedores;
    // The subtotal runs from 10,000 to 2,009,000 in steps of 1,000. A draw of 5 gives 15,000, IVA
    // of 2,850 and a total of 17,850.
    double subtotal = static_cast<double>(10000 + below(2000) * 1000);
    double iva = subtotal * 0.19;
    bool credito = below(10) < 3;
    // The elements of a braced list are evaluated left to right, which keeps the draws in a fixed
    // order. The day is i*365/documents days after 1 January: with 200,000 documents, i = 100,000
    // lands on day 182, which is 2 July. One document in fifty is annulled, hours run from 7 to
    // 18, and the total goes to Credito or to Efectivo.
    rows.add({below(50) == 0 ? "Anulada" : "Registrada", history.empresa, history.sucursales[sucursal],
              kind->codigo, numero, date(first + std::chrono::days(i * 365 / history.documents)),
              db::Time{.hours = 7 + static_cast<int>(below(12)), .minutes = static_cast<int>(below(60))},
              added.usuarios[below(added.usuarios.size())],
              kind->venta ? added.usuarios[below(added.usuarios.size())] : std::string(), terceros[below(terceros.size())],
              subtotal, iva, subtotal + iva, credito ? 0.0 : subtotal + iva, credito ? subtotal + iva : 0.0,
              below(2) == 0});
  }
  rows.finish();
  tx.commit();
  added.documents = history.documents;
  return added;
}

}  // namespace bench
