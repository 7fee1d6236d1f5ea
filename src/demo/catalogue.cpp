/*
 * Generates a demonstration catalogue. A seeded Generator draws each product's line, brand,
 * presentation and cost, then gives it warehouse stock, serial units or kit components.
 * addProducts turns every product into rows sent through BulkInsert groups inside one transaction.
 * With opening entries, the product rows carry zero quantities and OpeningStock registers the
 * quantities instead. productRow draws from the Generator's Random too, so a seed reproduces the
 * rows only while the order of draws stays the same.
 */
#include "demo/catalogue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "db/identifier.h"
#include "db/transaction.h"
#include "demo/bulk_insert.h"
#include "demo/opening_stock.h"
#include "demo/random.h"
#include "demo/word_lists.h"
#include "masterdata/ean13.h"
#include "masterdata/products.h"
#include "server/signup.h"

namespace demo {

namespace {

// Cost multiplier by presentation index. A product line may list at most four presentations,
// because the drawn index into the line's presentations is also used as an index here.
constexpr double kPresentationFactor[] = {1.0, 1.85, 3.4, 6.2};

struct SerialUnit {
  std::string codigo;
  std::size_t bodega;  // index of its warehouse
};

struct Product {
  std::string plu, nombre, marca;
  const ProductLine* line;
  double costo = 0;
  std::vector<double> cantidades;  // one per warehouse
  std::vector<SerialUnit> seriales;
};

struct Component {
  std::string padre, hijo, nombre;
  double cantidad;
};

// Rounds to the nearest 10 below 1000 and to the nearest 50 above it, never below one step: 437
// gives 440, 12340 gives 12350, and 3 gives 10.
double roundedCost(double pesos) {
  double step = pesos < 1000 ? 10 : 50;
  return std::max(step, std::round(pesos / step) * step);
}

// Alternative bar codes come from another prefix, so they never equal a product's own.
std::string alternativeBarcode(std::uint64_t number) {
  // Only the last eight digits of the number are kept, zero-padded. With the four-character prefix
  // that makes twelve digits before the check digit.
  std::string digits = std::to_string(number % 100000000);
  std::string data = "7701" + std::string(8 - digits.size(), '0') + digits;
  return data + masterdata::ean13CheckDigit(data);
}

// Numbering starts after the highest stored PLU of one to eight digits, and never below 1001. An
// empty table starts at 1001, and a highest PLU of 5000 starts at 5001.
std::uint64_t firstNumber(db::Connection& c) {
  auto highest = c.query("SELECT COALESCE(MAX(CAST(Plu AS UNSIGNED)), 0) AS Mayor FROM productos "
                         "WHERE Plu REGEXP '^[0-9]{1,8}$'")
                     .one()
                     .integer("Mayor");
  return static_cast<std::uint64_t>(std::max<std::int64_t>(highest, 1000)) + 1;
}

std::vector<db::Identifier> warehouseColumns(db::Connection& c) {
  std::vector<db::Identifier> columns;
  // Each warehouse column name passes Identifier::checked before it is used as SQL.
  for (const std::string& name : masterdata::warehouseColumns(c)) columns.push_back(db::Identifier::checked(name));
  return columns;
}

// The product lines by how they are drawn.
struct Lines {
  std::vector<const ProductLine*> groceries, serial, kits, others;
  Lines() {
    // Serial and kit lines are sorted by line kind. The rest split into finished products and
    // every other kind.
    for (const ProductLine& l : productLines()) {
      if (l.line == Line::Serial) serial.push_back(&l);
      else if (l.line == Line::Kit) kits.push_back(&l);
      else if (l.tipo == "Producto terminado") groceries.push_back(&l);
      else others.push_back(&l);
    }
  }
};

class Generator {
public:
  Generator(std::uint64_t seed, std::size_t warehouses) : random_(seed), warehouses_(warehouses) {}

  Product next(std::uint64_t number) {
    Product p;
    p.plu = std::to_string(number);
    p.cantidades.assign(warehouses_, 0);
    // A draw of 1 or 2 gives a kit once enough kit parts exist. Otherwise draws up to 4 give a
    // serial product, 5 to 9 another kind, and the rest groceries.
    int draw = static_cast<int>(random_.between(1, 100));
    // At least four candidates are needed because compose keeps drawing until it has up to four
    // distinct parts, and with fewer it would never stop.
    bool kit = draw <= 2 && children_.size() >= 4;
    p.line = kit ? random_.pick(lines_.kits)
                 : draw <= 4 ? random_.pick(lines_.serial)
                             : draw <= 9 ? random_.pick(lines_.others) : random_.pick(lines_.groceries);
    p.marca = std::string(random_.pick(brands()));
    auto presentation = random_.between(0, static_cast<std::int64_t>(p.line->presentaciones.size()) - 1);
    std::string nombre = std::string(p.line->nombre) + " " + p.marca;
    if (!p.line->presentaciones[presentation].empty())
      nombre += " " + std::string(p.line->presentaciones[presentation]);
    // The name is cut to its first 50 characters.
    p.nombre = server::firstCharacters(nombre, 50);
    p.costo = roundedCost(static_cast<double>(random_.between(p.line->costoMinimo, p.line->costoMaximo)) *
                          kPresentationFactor[presentation]);
    if (p.line->line == Line::Kit) compose(p);
    else if (p.line->line == Line::Serial) serialise(p, number);
    else if (p.line->line == Line::Stocked) stock(p);
    // Only stock-tracked finished products become kit parts. They are stored as copies taken after
    // their quantities are set.
    if (p.line->line == Line::Stocked && p.line->tipo == "Producto terminado") children_.push_back(p);
    return p;
  }

  Random& random() { return random_; }
  const std::vector<Component>& components() const { return components_; }

private:
  void stock(Product& p) {
    bool rental = p.line->tipo == "Producto de alquiler";
    for (double& q : p.cantidades)
      q = random_.chance(12) ? 0 : static_cast<double>(random_.between(1, rental ? 6 : 150));
  }

  void serialise(Product& p, std::uint64_t number) {
    // With no warehouses, a serial product gets no units at all.
    if (warehouses_ == 0) return;
    auto units = random_.between(1, 5);
    for (std::int64_t u = 0; u < units; ++u) {
      // Units go round-robin over the warehouses, and each code is "SN" followed by number times
      // 100 plus u. For product 1001 the third unit is SN100102, in warehouse 2 modulo the
      // warehouse count.
      std::size_t bodega = static_cast<std::size_t>(u) % warehouses_;
      p.seriales.push_back({"SN" + std::to_string(number * 100 + static_cast<std::uint64_t>(u)), bodega});
      p.cantidades[bodega] += 1;
    }
  }

  // A kit is made of two to four distinct stock-tracked products made before it.
  void compose(Product& p) {
    auto parts = random_.between(2, 4);
    std::vector<const Product*> chosen;
    // Duplicate draws are drawn again. The pointers stay valid because children_ does not change
    // while compose runs.
    while (static_cast<std::int64_t>(chosen.size()) < parts) {
      const Product& child = random_.pick(children_);
      if (std::find(chosen.begin(), chosen.end(), &child) == chosen.end()) chosen.push_back(&child);
    }
    // The kit's cost replaces the drawn cost with the sum of each part's cost times its quantity.
    // Parts costing 1200 times 2 and 450 times 1 give 2850.
    p.costo = 0;
    for (const Product* child : chosen) {
      double cantidad = static_cast<double>(random_.between(1, 3));
      components_.push_back({p.plu, child->plu, child->nombre, cantidad});
      p.costo += child->costo * cantidad;
    }
  }

  Random random_;
  std::size_t warehouses_;
  Lines lines_;
  std::vector<Product> children_;
  std::vector<Component> components_;
};

// This order must match the order of the values productRow builds. Warehouse columns follow in the
// same order as the product's per-warehouse quantities.
std::vector<std::string> productColumns(const std::vector<db::Identifier>& warehouses) {
  std::vector<std::string> columns = {"Activo", "Plu", "CodigoBarras", "Referencia", "Nombre", "Marca",
                                      "Fabricante", "Descripcion", "Tipo", "Grupo", "Iva", "Descuento", "Costo",
                                      "MargenPublico", "MargenCredito", "MargenMayorista", "PrecioPublico",
                                      "PrecioCredito", "PrecioMayorista", "StockMinimo", "StockIdeal",
                                      "StockMaximo", "MostrarPublico", "ManejaStock", "Stock"};
  for (const db::Identifier& w : warehouses) columns.push_back(w.quoted());
  return columns;
}

// With opening entries the quantities come from their lines, so the row starts at zero.
std::vector<db::Value> productRow(const Product& p, Random& random, bool withQuantities) {
  const ProductLine& line = *p.line;
  auto flags = masterdata::kindFlags(line.tipo);
  // Throws std::logic_error when masterdata has no flags for the line's kind.
  if (!flags) throw std::logic_error("unknown product kind " + std::string(line.tipo));
  bool tracked = line.line == Line::Stocked || line.line == Line::Serial;
  // The public margin is 20 to 45, credit is 5 to 10 above it, and wholesale is 8 to 12 below it
  // but never under 5. Each price comes from the cost and its margin.
  auto publico = random.between(20, 45), credito = publico + random.between(5, 10),
       mayorista = std::max<std::int64_t>(5, publico - random.between(8, 12));
  auto precio = [&](std::int64_t margen) { return masterdata::priceFromMargin(p.costo, static_cast<double>(margen)); };
  double stock = 0;
  // Stock is the sum of the warehouse quantities, or 0 when opening entries will supply them.
  if (withQuantities)
    for (double q : p.cantidades) stock += q;
  // Tracked lines get a minimum of 3 to 15, with ideal and maximum at three and six times it;
  // other lines get 0 for all three.
  auto minimo = tracked ? random.between(3, 15) : 0;
  // NoStock lines get a null bar code, and chance(70) decides whether a reference is set.
  std::vector<db::Value> row = {
      random.chance(97) ? 1 : 0,
      p.plu,
      line.line == Line::NoStock ? db::Value() : db::Value(masterdata::ean13ForPlu(p.plu)),
      random.chance(70) ? db::Value("REF" + p.plu) : db::Value(),
      p.nombre,
      p.marca,
      std::string(random.pick(manufacturers())),
      std::string(line.nombre) + " marca " + p.marca,
      std::string(line.tipo),
      std::string(line.grupo),
      std::string(line.iva),
      random.chance(10) ? 5.0 : 0.0,
      p.costo,
      static_cast<double>(publico),
      static_cast<double>(credito),
      static_cast<double>(mayorista),
      precio(publico),
      precio(credito),
      precio(mayorista),
      static_cast<double>(minimo),
      static_cast<double>(minimo * 3),
      static_cast<double>(minimo * 6),
      flags->mostrarPublico,
      flags->manejaStock,
      stock,
  };
  for (double q : p.cantidades) row.emplace_back(withQuantities ? q : 0.0);
  return row;
}

void registerOpening(OpeningStock& opening, const Product& p) {
  auto line = [&](std::string codigo, double cantidad) {
    return OpeningLine{std::move(codigo), p.plu, p.nombre, cantidad, p.costo, std::string(p.line->iva),
                       std::string(p.line->tipo)};
  };
  // A serial unit comes in under its own code, one at a time, as the entry editor takes it.
  if (p.line->line == Line::Serial) {
    for (const SerialUnit& unit : p.seriales) opening.add(unit.bodega, line(unit.codigo, 1));
    return;
  }
  // Other products add one line per warehouse with a positive quantity, under the PLU itself.
  for (std::size_t w = 0; w < p.cantidades.size(); ++w)
    if (p.cantidades[w] > 0) opening.add(w, line(p.plu, p.cantidades[w]));
}

}  // namespace

ProductsAdded addProducts(db::Connection& c, std::size_t count, std::uint64_t seed,
                          const std::optional<OpeningEntries>& entries) {
  ProductsAdded added;
  std::vector<db::Identifier> warehouses = warehouseColumns(c);
  std::uint64_t number = firstNumber(c);
  Generator generator(seed, warehouses.size());
  // Every row below goes through this transaction. If anything throws before commit, its
  // destructor rolls the whole catalogue back.
  db::Transaction tx(c);
  std::optional<OpeningStock> opening;
  if (entries) opening.emplace(tx, *entries, warehouses);
  BulkInsert products(tx, "productos", productColumns(warehouses));
  BulkInsert codes(tx, "productos_codigos", {"Plu", "Codigo", "Unico"});
  for (std::size_t i = 0; i < count; ++i, ++number) {
    Product p = generator.next(number);
    // The quantities go into the row only when there are no opening entries.
    products.add(productRow(p, generator.random(), !opening));
    if (opening) registerOpening(*opening, p);
    for (const SerialUnit& unit : p.seriales) codes.add({p.plu, unit.codigo, 1});
    added.serialUnits += p.seriales.size();
    // Only stock-tracked products can get an alternative code, and only when chance(4) holds.
    if (p.line->line == Line::Stocked && generator.random().chance(4)) {
      codes.add({p.plu, alternativeBarcode(number), 0});
      ++added.extraCodes;
    }
    added.kits += p.line->line == Line::Kit;
    if (i == 0) added.firstPlu = p.plu;
    added.lastPlu = p.plu;
  }
  // Components come after the loop because the Generator holds the full list only once every
  // product has been drawn.
  BulkInsert components(tx, "componentes", {"Padre", "Hijo", "Nombre", "Cantidad"});
  for (const Component& k : generator.components()) components.add({k.padre, k.hijo, k.nombre, k.cantidad});
  // Each finish sends the group still pending; add already sent each group as it filled.
  products.finish();
  codes.finish();
  components.finish();
  // Last: the entries move the rows sent above and mark their serial units.
  if (opening) added.openingEntries = opening->finish();
  tx.commit();
  // Each loop step adds exactly one product row, so the count is the requested count.
  added.products = count;
  added.components = generator.components().size();
  return added;
}

}  // namespace demo
