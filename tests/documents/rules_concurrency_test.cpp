#include <set>

#include "rules_fixture.h"
#include "support/at_once.h"

using documents::DocumentKey;

// Twenty clerks, each logged in on its own, leave an empty invoice and sell on another at the
// same moment: numbers are never shared (abandoned ones included), no unit sold is lost, and
// no line is left without its header.
TEST_F(DocumentRulesTest, TwentyClerksSellingAtOnceShareNoNumberAndLoseNoUnit) {
  constexpr int kClerks = 20;
  addProduct({.plu = "P1", .stock = 1000});
  std::vector<common::SessionContext> clerks;
  for (int i = 0; i < kClerks; ++i) {
    std::string n = "c" + std::to_string(i);
    addUser({.numero = id(n), .correo = correo(n)});
    clerks.push_back(common::context(login(correo(n), "Clave-1").session()));
    clerks.back().vBodega = "Principal";
  }

  std::vector<DocumentKey> sold(kClerks);
  auto failures = vq::test::atOnce(kClerks, [&](int i) {
    const common::SessionContext& clerk = clerks[i];
    documents::leave(clerk, documents::create(clerk, "FV"));
    sold[i] = documents::create(clerk, "FV");
    documents::Outcome r = documents::addLine(clerk, sold[i], draft("P1", i + 1));
    return r ? std::string() : r.message;
  });

  for (int i = 0; i < kClerks; ++i) EXPECT_EQ(failures[i], "") << "clerk " << i;
  std::set<long long> numbers;
  for (const DocumentKey& key : sold) numbers.insert(key.numero);
  EXPECT_EQ(numbers.size(), std::size_t{kClerks});
  for (int i = 0; i < kClerks; ++i) {
    auto rows = lines(sold[i]);
    ASSERT_EQ(rows.size(), 1u) << documents::mark(sold[i]);
    EXPECT_EQ(rows[0].number("Cantidad"), i + 1);
  }
  const double total = kClerks * (kClerks + 1) / 2.0;
  EXPECT_EQ(product("P1"), 1000 - total);
  EXPECT_EQ(product("P1", "Stock"), 1000 - total);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_detalle d LEFT JOIN documentos_maestro m ON m.Empresa = d.Empresa "
                  "AND m.Sucursal = d.Sucursal AND m.Documento = d.Documento AND m.Numero = d.Numero "
                  "WHERE m.Numero IS NULL"),
            0);
}
