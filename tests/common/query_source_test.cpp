/*
 * Tests common::QuerySource over the seven-row table cosas keyed by Id, with every source
 * borrowing its connection from the pool through a factory. The tests cover paging in the chosen
 * order with ties broken by the key, and find as a position in that order. They also cover an
 * order of several columns, bound parameters with a size that changes only on refresh, a long
 * result counted later, and sort fields checked against the result's fields.
 */
#include <gmock/gmock.h>

#include "common/query_source.h"
#include "db/error.h"
#include "support/test_database.h"

using testing::ElementsAre;

namespace {

class QuerySourceTest : public ::testing::Test {
 protected:
  QuerySourceTest() {
    // Names repeat so that the key must break ties; one group is NULL.
    db().runScript(
        "CREATE TABLE cosas (Id INT PRIMARY KEY, Nombre VARCHAR(20) NULL, Precio DOUBLE NOT NULL DEFAULT 0);"
        "INSERT INTO cosas VALUES (1,'b',5),(2,'a',7),(3,'b',1),(4,NULL,9),(5,'a',3),(6,'c',2),(7,'b',8);");
  }
  db::Connection& db() { return company.connection(); }
  std::shared_ptr<common::QuerySource> source(std::string sql, common::QuerySource::Params params = {}) {
    // The factory borrows a connection for the company each time the source asks for one; "Id" is
    // the key that breaks ties.
    return std::make_shared<common::QuerySource>([this] { return pool.borrow(company.name()); }, std::move(sql), "Id",
                                                 std::move(params));
  }
  static std::vector<std::int64_t> ids(const std::vector<ui::Row>& rows) {
    std::vector<std::int64_t> out;
    // The key is the first column of these queries, read as a 64-bit integer.
    for (const ui::Row& row : rows) out.push_back(std::get<std::int64_t>(row[0]));
    return out;
  }

  vq::test::CompanyDatabase company;
  db::Pool pool{vq::test::serverSettings()};
};

TEST_F(QuerySourceTest, PagesFollowTheChosenOrderWithTiesInKeyOrder) {
  auto s = source("SELECT * FROM cosas WHERE Id > 0");
  EXPECT_EQ(s->size(), 7u);
  EXPECT_THAT(s->fields(), ElementsAre("Id", "Nombre", "Precio"));
  EXPECT_THAT(ids(s->rows(0, 3)), ElementsAre(1, 2, 3));
  s->sort({.field = "Nombre"});
  // NULL sorts first (4), then the a rows 2 and 5, the b rows 1, 3 and 7, and then row 6 for c.
  // Each tie stays in Id order.
  EXPECT_THAT(ids(s->rows(0, 7)), ElementsAre(4, 2, 5, 1, 3, 7, 6));
  EXPECT_THAT(ids(s->rows(2, 3)), ElementsAre(5, 1, 3));
  s->sort({.field = "Nombre", .descending = true});
  // Descending reverses the names but not the ties: b still lists 1, 3, 7, and NULL comes last.
  EXPECT_THAT(ids(s->rows(0, 7)), ElementsAre(6, 1, 3, 7, 2, 5, 4));
  // A page that runs past the end is cut short, and one that starts at the size is empty.
  EXPECT_THAT(ids(s->rows(6, 5)), ElementsAre(4));
  EXPECT_TRUE(s->rows(7, 5).empty());
}

TEST_F(QuerySourceTest, FindCountsTheRowsAheadInTheCurrentOrder) {
  auto s = source("SELECT * FROM cosas WHERE Id > 0");
  for (ui::SortOrder order : {ui::SortOrder{}, ui::SortOrder{"Nombre", false}, ui::SortOrder{"Nombre", true},
                              ui::SortOrder{"Precio", true}, ui::SortOrder{"Id", true}}) {
    s->sort(order);
    auto all = ids(s->rows(0, 7));
    for (std::size_t position = 0; position < all.size(); ++position)
      EXPECT_EQ(s->find("Id", all[position]), position) << order.field << order.descending << " id " << all[position];
  }
  EXPECT_EQ(s->find("Id", std::int64_t{99}), std::nullopt);
}

// Rows told apart by two columns: (Nombre, Precio descending) orders them, before and under
// a sort, and is what breaks the sort's ties.
TEST_F(QuerySourceTest, AnOrderOfSeveralColumnsIsTheDefaultAndBreaksTies) {
  auto s = source("SELECT * FROM cosas WHERE Nombre IS NOT NULL");
  s->setOrder({{"Nombre", false}, {"Precio", true}});
  // Under a, 2 (price 7) comes before 5 (price 3); under b come 7 (8), 1 (5) and 3 (1); c follows.
  EXPECT_THAT(ids(s->rows(0, 6)), ElementsAre(2, 5, 7, 1, 3, 6));
  EXPECT_THAT(ids(s->rows(2, 2)), ElementsAre(7, 1));
  s->sort({.field = "Nombre", .descending = true});
  // Sorting by Nombre descending keeps Precio descending inside each name.
  EXPECT_THAT(ids(s->rows(0, 6)), ElementsAre(6, 7, 1, 3, 2, 5));
  EXPECT_EQ(s->find("Id", std::int64_t{7}), std::nullopt);
  EXPECT_THROW(s->setOrder({{"Nada", false}}), db::Error);
}

TEST_F(QuerySourceTest, ParametersFilterAndRefreshCountsAgain) {
  auto s = source("SELECT * FROM cosas WHERE Nombre LIKE :Texto", {{"Texto", "%b%"}});
  EXPECT_EQ(s->size(), 3u);
  db().query("INSERT INTO cosas VALUES (8, 'bb', 0)").execute();
  // The size is counted once, so the inserted 'bb' row shows only after refresh.
  EXPECT_EQ(s->size(), 3u);
  s->refresh();
  EXPECT_EQ(s->size(), 4u);
}

TEST_F(QuerySourceTest, ALongResultCanBeCountedAfterItsFirstRows) {
  // Adds Ids 100 to 1299, 1200 rows, for 1207 in all.
  db().query("INSERT INTO cosas (Id, Nombre) SELECT seq, 'z' FROM seq_100_to_1299").execute();
  using Source = common::QuerySource;
  Source later([this] { return pool.borrow(company.name()); }, "SELECT * FROM cosas", "Id", {}, Source::Count::Later);
  EXPECT_FALSE(later.counted());
  // Before the count, the size is 1001, not the true 1207.
  EXPECT_EQ(later.size(), 1001u);
  EXPECT_THAT(ids(later.rows(0, 2)), ElementsAre(1, 2));
  later.refresh();
  EXPECT_TRUE(later.counted());
  EXPECT_EQ(later.size(), 1207u);
  // Finding a row beyond the first ones counts the rest, so its position is within the size.
  Source again([this] { return pool.borrow(company.name()); }, "SELECT * FROM cosas", "Id", {}, Source::Count::Later);
  // Id 1299 is last in key order, at position 1206.
  EXPECT_EQ(again.find("Id", std::int64_t{1299}), 1206u);
  EXPECT_EQ(again.size(), 1207u);
  Source shortOne([this] { return pool.borrow(company.name()); }, "SELECT * FROM cosas WHERE Id < 10", "Id", {},
                  Source::Count::Later);
  // A result shorter than the first read is counted at once.
  EXPECT_TRUE(shortOne.counted());
  EXPECT_EQ(shortOne.size(), 7u);
}

TEST_F(QuerySourceTest, SortFieldsMustBeFieldsOfTheResult) {
  auto s = source("SELECT Id, Nombre FROM cosas");
  // Precio is not in the result, and the other two are no field names at all; each one throws
  // db::Error.
  for (const char* bad : {"Precio", "Nombre`; DROP TABLE cosas; --", "1"})
    EXPECT_THROW(s->sort({.field = bad}), db::Error) << bad;
  // A result without the Id key field is refused when the source is built.
  EXPECT_THROW(source("SELECT Nombre FROM cosas"), db::Error);  // no key field
  // The refused sorts leave the source working.
  EXPECT_EQ(s->size(), 7u);
}

}  // namespace
