/*
 * Generates the demo's customers and suppliers and bulk-inserts them into terceros in one
 * transaction. A Maker seeded from the counts draws every value from a single Random, customers
 * first and then suppliers. The same seed, word lists and bank list therefore give the same rows,
 * and changing the order or number of draws changes every later row. Identification numbers are
 * kept unique across both kinds through one shared set.
 */
#include "demo/third_parties.h"

#include <set>

#include "common/city_list.h"
#include "db/transaction.h"
#include "demo/bulk_insert.h"
#include "demo/history.h"
#include "demo/nit.h"
#include "demo/random.h"
#include "demo/word_lists.h"
#include "server/signup.h"

namespace demo {

namespace {

constexpr std::string_view kMobilePrefixes[] = {"300", "301", "304", "310", "311", "313", "315", "317", "320"};
constexpr char kAreaCodes[] = {'1', '2', '4', '5', '6', '7', '8'};
constexpr int kTerms[] = {15, 30, 45, 60, 90};
constexpr std::string_view kActivities[] = {"4711", "4631", "4752", "4773", "4923", "4690", "1081"};
constexpr std::string_view kCashForms[] = {"Efectivo", "Tarjeta débito/crédito", "Cheque", "Consignacion"};

struct Person {
  std::string nombre, correo;
};

class Maker {
public:
  Maker(const ThirdPartyCounts& counts, std::vector<std::string> bancos)
      : counts_(counts), random_(counts.seed), bancos_(std::move(bancos)) {}

  std::vector<db::Value> row(bool customer) {
    // Suppliers are companies 85 times in a hundred and customers 30 times. A contact person is
    // drawn either way: for a company it names the contact, otherwise it is the third party
    // itself.
    bool company = random_.chance(customer ? 30 : 85);
    Person contact = person();
    std::string nombre = company ? businessName() : contact.nombre;
    // Only customers spend a draw on credit. When credit is granted the limit runs from 1,000,000
    // to 20,000,000 in steps of 100,000, and it also fills the available credit.
    double cupo = customer && random_.chance(40) ? static_cast<double>(random_.between(10, 200)) * 100000 : 0;
    // pick throws on an empty list, so customers get no adviser when counts_.asesores is empty.
    std::string asesor = customer && !counts_.asesores.empty() ? random_.pick(counts_.asesores) : "";
    // The values follow the 27 columns given to BulkInsert in addThirdParties, and a braced list
    // is evaluated left to right, so the draws inside keep a fixed order. Alta falls one to three
    // years after the opening year, on day 1 to 28, so every date exists and comes after the
    // opening stock.
    return {
        1,
        customer ? "Cliente" : "Proveedor",
        company ? "NIT" : "Cédula de ciudadanía",
        company ? nit() : cedula(),
        nombre,
        address(),
        std::string(random_.pick(neighbourhoods())),
        std::string(random_.pick(zones())),
        random_.pick(common::cityList()),
        landLine(),
        mobile(),
        company ? "contacto@" + mailName(nombre).substr(0, 24) + ".test" : contact.correo,
        company ? contact.nombre : std::string(),
        company ? std::string(random_.pick(sectors())) : std::string("Otro"),
        customer && company && random_.chance(30) ? 5.0 : 0.0,
        asesor,
        !customer && !bancos_.empty() ? random_.pick(bancos_) + " - " + digits(11) : std::string(),
        cupo,
        cupo,
        cupo > 0 ? "Crédito personal" : std::string(random_.pick(kCashForms)),
        company ? (random_.chance(15) ? "Gran contribuyente" : "Régimen común") : "Régimen simplificado",
        !customer && company ? 2.5 : 0.0,
        company ? 0.966 : 0.0,
        db::Date{kOpeningDate.year + 1 + static_cast<int>(random_.between(0, 2)),
                 static_cast<int>(random_.between(1, 12)), static_cast<int>(random_.between(1, 28))},
        company ? std::string(random_.pick(kActivities)) : std::string(),
        tariff(customer, company, cupo > 0),
        cupo > 0 ? random_.pick(kTerms) : 0,
    };
  }

private:
  std::string digits(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random_.between(0, 9));
    return out;
  }

  // Numbers are drawn until one is new: the table keeps them unique.
  std::string unique(auto draw) {
    for (;;)
      if (std::string n = draw(); used_.insert(n).second) return n;
  }
  std::string nit() {
    // Nine digits from 800000000 to 901999999, then the check digit.
    return unique([&] { return withCheckDigit(std::to_string(random_.between(800000000, 901999999))); });
  }
  std::string cedula() {
    // Older cédulas have eight digits; those issued since 2004 have ten and begin with 10 or 11.
    return unique([&] {
      return std::to_string(random_.chance(40) ? random_.between(10000000, 99999999)
                                               : random_.between(1000000000, 1199999999));
    });
  }

  Person person() {
    std::string first(random_.pick(firstNames())), a(random_.pick(surnames())), b(random_.pick(surnames()));
    std::string nombre = first + " " + a + " " + b;
    // The mail user takes the first word of a compound first name (the whole name when there is no
    // space), the first surname and two random digits.
    std::string user = mailName(first.substr(0, first.find(' '))) + "." + mailName(a) + digits(2);
    return {server::firstCharacters(nombre, 50), user + "@correo.test"};
  }

  std::string businessName() {
    // One draw per statement: the order of operands in an expression is not fixed.
    std::string kind(random_.pick(businessKinds()));
    std::string name(random_.pick(businessNames()));
    std::string form(random_.pick(legalForms()));
    return server::firstCharacters(kind + " " + name + " " + form, 50);
  }

  std::string address() {
    std::string street(random_.pick(streetKinds()));
    auto number = random_.between(1, 120), cross = random_.between(1, 99), door = random_.between(1, 99);
    return street + " " + std::to_string(number) + " # " + std::to_string(cross) + "-" + std::to_string(door);
  }
  // Ten digits: 60, an area code and seven more.
  std::string landLine() { return std::string("60") + random_.pick(kAreaCodes) + digits(7); }
  // A three-digit prefix and seven digits.
  std::string mobile() { return std::string(random_.pick(kMobilePrefixes)) + digits(7); }

  // Suppliers always get the public price. Customers with credit get the credit price, and other
  // company customers the wholesale price.
  std::string tariff(bool customer, bool company, bool credit) {
    if (!customer) return "Precio público";
    if (credit) return "Precio crédito";
    return company ? "Precio mayorísta" : "Precio público";
  }

  const ThirdPartyCounts& counts_;
  Random random_;
  std::vector<std::string> bancos_;
  std::set<std::string> used_;
};

}  // namespace

void addThirdParties(db::Connection& c, const ThirdPartyCounts& counts) {
  std::vector<std::string> bancos;
  // Banks are read before the transaction begins, and an empty list leaves suppliers without a
  // bank account.
  for (const db::Row& row : c.query("SELECT Banco FROM bancos_listado WHERE Id > 0 ORDER BY Id").all())
    bancos.push_back(row.text("Banco"));
  Maker maker(counts, std::move(bancos));
  db::Transaction tx(c);
  BulkInsert rows(tx, "terceros",
                  {"Activo", "Categoria", "TipoIdentificacion", "NumeroIdentificacion", "Nombre", "Direccion",
                   "Barrio", "Zona", "Ciudad", "TelefonoFijo", "TelefonoMovil", "CorreoElectronico", "Contacto",
                   "TipoEmpresa", "Descuento", "Asesor", "CuentaBancaria", "Cupo", "CupoDisponible", "Formapago",
                   "RegimenTributario", "ReteFuente", "ReteIca", "Alta", "CodigoCIIU", "Tarifa", "Plazo"});
  for (std::size_t i = 0; i < counts.customers; ++i) rows.add(maker.row(true));
  for (std::size_t i = 0; i < counts.suppliers; ++i) rows.add(maker.row(false));
  // finish() sends the rows still buffered before the commit.
  rows.finish();
  tx.commit();
}

}  // namespace demo
