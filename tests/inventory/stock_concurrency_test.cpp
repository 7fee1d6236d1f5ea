#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "stock_fixture.h"
#include "support/at_once.h"

namespace {

constexpr int kSessions = 20;

// Each session: its own connection and transaction, all released at once. Returns how many
// committed a movement; a session that failed fails the test.
template <class Line>
int runSessions(const db::Settings& settings, Line line) {
  std::vector<std::unique_ptr<db::Connection>> connections;
  for (int i = 0; i < kSessions; ++i) connections.push_back(std::make_unique<db::Connection>(settings));
  std::atomic<int> committed{0};
  auto failures = vq::test::atOnce(kSessions, [&](int i) {
    db::Transaction tx(*connections[i]);
    if (line(tx, i)) {
      tx.commit();
      ++committed;
    }
    return std::string();
  });
  for (int i = 0; i < kSessions; ++i) EXPECT_EQ(failures[i], "") << "session " << i;
  return committed;
}

}  // namespace

// Twenty clerks selling the same product at once lose none of each other's units.
TEST_F(StockTest, ConcurrentSalesOfOneProductAllCount) {
  addProduct("PT", "Producto terminado", 100);
  int committed = runSessions(company.settings(), [&](db::Transaction& tx, int i) {
    inventory::move(tx, {"PT", warehouse(tx), 1.0 + i, inventory::Direction::Out});
    return true;
  });
  EXPECT_EQ(committed, kSessions);
  const double sold = kSessions * (kSessions + 1) / 2.0;  // 1 + 2 + ... + 20
  EXPECT_DOUBLE_EQ(column("PT", "Stock"), 100 - sold);
  EXPECT_DOUBLE_EQ(column("PT", "Principal"), 100 - sold);
}

// Under the restriction the check and the movement are one step: exactly as many sales as
// there are units go through, and the warehouse never goes below zero.
TEST_F(StockTest, ConcurrentSalesUnderTheRestrictionNeverOversell) {
  addProduct("PT", "Producto terminado", 7);
  int committed = runSessions(company.settings(), [&](db::Transaction& tx, int) {
    auto w = warehouse(tx);
    if (!inventory::restrictionAllows(tx, true, "PT", w, 1)) return false;
    inventory::move(tx, {"PT", w, 1, inventory::Direction::Out});
    return true;
  });
  EXPECT_EQ(committed, 7);
  EXPECT_DOUBLE_EQ(column("PT", "Principal"), 0);
  EXPECT_DOUBLE_EQ(column("PT", "Stock"), 0);
}
