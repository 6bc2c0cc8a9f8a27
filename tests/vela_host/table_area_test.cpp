// The work area over a real table: INDEX ON orders, the seek with the host's rules,
// moving in the current order, and typing through the real module with the work area
// attached, national letters in lower case included.
#include "table_fixture.h"

#include "emulated_host.h"
#include "workarea/table_area.h"

namespace {

using tryit::TableArea;

class TableAreaTest : public TableFiles {
protected:
    // Records 1..5: Smith, brown, Adams, smith, Baker. In UPPER(LAST) order: 3 5 2 1 4.
    void SetUp() override {
        TableFiles::SetUp();
        std::string file = path("names.dbf");
        ASSERT_EQ(Run("dbfcreate " + file + " -s LAST 10"), 0);
        for (const char* name : {"Smith", "brown", "Adams", "smith", "Baker"}) {
            ASSERT_EQ(Run("dbfadd " + file + " " + name), 0);
        }
        std::string error;
        ASSERT_TRUE(area.use(file, error)) << error;
    }
    void IndexOnUpperLast() {
        area.indexOn("last", [this](int record) {
            return area.table().codePage().upper(area.table().value(record, 0).text);
        });
    }
    TableArea area;
};

TEST_F(TableAreaTest, NoOrderSeeksNothing) {
    EXPECT_EQ(area.order(), nullptr);
    EXPECT_EQ(area.recno(), 1);
    EXPECT_FALSE(area.seek("SMITH", true, false));
    EXPECT_FALSE(area.found());
    EXPECT_TRUE(area.eof());
    EXPECT_EQ(area.recno(), 6);
    // Record order.
    EXPECT_EQ(area.first(), 1);
    EXPECT_EQ(area.last(), 5);
    EXPECT_EQ(area.step(2, 2), 4);
    EXPECT_EQ(area.step(5, 1), 5);
    EXPECT_EQ(area.step(1, -3), 1);
    EXPECT_EQ(area.step(6, -1), 5);
}

TEST_F(TableAreaTest, IndexOnOrdersAndGoesToTheTop) {
    area.go(4);
    IndexOnUpperLast();
    ASSERT_NE(area.order(), nullptr);
    EXPECT_EQ(area.recno(), 3) << "a new index leaves the pointer on its first record";
    EXPECT_EQ(area.first(), 3);
    EXPECT_EQ(area.last(), 4);
    struct { int record, steps, to; } moves[] = {
        {3, 1, 5}, {5, 2, 1}, {1, 1, 4}, {4, 1, 4}, {3, -1, 3}, {1, -2, 5}, {6, -1, 4}, {6, 1, 4}, {3, 100, 4},
    };
    for (auto m : moves) EXPECT_EQ(area.step(m.record, m.steps), m.to) << m.record << " " << m.steps;
}

TEST_F(TableAreaTest, SeekInTheOrder) {
    IndexOnUpperLast();
    struct { const char* key; bool near, exact, found; int record; } cases[] = {
        {"SM", false, false, true, 1},    // the first of the equal keys SMITH, SMITH
        {"B", false, false, true, 5},
        {"BR", false, false, true, 2},
        {"C", false, false, false, 6},    // end of file
        {"C", true, false, false, 1},     // NEAR: the next higher key
        {"SMITH", false, true, true, 1},  // EXACT: the key but for its blanks
        {"SMI", false, true, false, 6},
        {"smith", false, false, false, 6},  // the keys are upper case
    };
    for (auto c : cases) {
        EXPECT_EQ(area.seek(c.key, c.near, c.exact), c.found) << c.key;
        EXPECT_EQ(area.found(), c.found) << c.key;
        EXPECT_EQ(area.recno(), c.record) << c.key;
    }
}

TEST_F(TableAreaTest, OrdersByTag) {
    IndexOnUpperLast();
    area.indexOn("REC", [](int record) { return std::string(1, static_cast<char>('0' + 9 - record)); });
    EXPECT_EQ(area.first(), 5);
    EXPECT_TRUE(area.setOrder("LAST"));  // tags are case-insensitive
    EXPECT_EQ(area.first(), 3);
    EXPECT_FALSE(area.setOrder("NOPE"));
    EXPECT_EQ(area.first(), 3) << "an unknown tag leaves the order as it was";
    EXPECT_TRUE(area.setOrder(""));
    EXPECT_EQ(area.order(), nullptr);
    EXPECT_FALSE(area.seek("A", false, false));
    EXPECT_TRUE(area.setOrder("rec"));
    area.goTop();
    EXPECT_EQ(area.recno(), 5);
    // Another table: its orders are its own.
    std::string error;
    ASSERT_TRUE(area.use(Sample("other.dbf", 3), error)) << error;
    EXPECT_EQ(area.order(), nullptr);
    EXPECT_FALSE(area.setOrder("LAST"));
    EXPECT_EQ(area.reccount(), 3);
}

TEST_F(TableAreaTest, EmptyTable) {
    std::string file = path("empty.dbf"), error;
    ASSERT_EQ(Run("dbfcreate " + file + " -s LAST 10"), 0);
    ASSERT_TRUE(area.use(file, error)) << error;
    EXPECT_EQ(area.reccount(), 0);
    EXPECT_TRUE(area.eof());
    IndexOnUpperLast();
    EXPECT_EQ(area.recno(), 1);
    EXPECT_FALSE(area.seek("", true, false));
    EXPECT_EQ(area.recno(), 1);
    EXPECT_EQ(area.step(1, 1), 1);
}

TEST_F(TableAreaTest, FailedUseKeepsTheTableOpen) {
    std::string error;
    EXPECT_FALSE(area.use(path("missing.dbf"), error));
    EXPECT_EQ(error, path("missing.dbf") + ": no such file");
    EXPECT_TRUE(area.open());
    EXPECT_EQ(area.reccount(), 5);
}

// The sample in the host with the real module: a person types "ñúñ" in lower case and
// the pointer lands on the first ÑÚÑEZ of UPPER(LAST), through _VELAINTER's pairs.
class TypingOnTheSample : public TableAreaTest {
protected:
    void SetUp() override {
        TableAreaTest::SetUp();
        std::string error;
        ASSERT_TRUE(area.use(Sample("customers.dbf", 3000), error)) << error;
        IndexOnUpperLast();
        host = std::make_unique<vhost::Host>();
        host->attachWorkArea(&area);
    }
    void TearDown() override {
        host->call("VELACANC");
        host.reset();
        TableAreaTest::TearDown();
    }
    void FillPairs() {
        std::vector<vhost::Value> elements;
        auto pairs = area.table().codePage().nationalPairs();
        for (auto [lower, upper] : pairs) {
            elements.push_back(vhost::Value::Number(lower));
            elements.push_back(vhost::Value::Number(upper));
        }
        host->setArray("_VELAINTER", static_cast<int>(pairs.size()), 2, elements);
    }
    // The first record, in record order, whose key is `key` padded: where the first of
    // equal keys must be, found by looking at every record.
    int FirstWithKey(const std::string& key) const {
        std::string padded = key + std::string(20 - key.size(), ' ');
        for (int record = 1; record <= area.reccount(); record++) {
            if (area.order()->keyOf(record) == padded) return record;
        }
        return 0;
    }
    std::unique_ptr<vhost::Host> host;
};

TEST_F(TypingOnTheSample, LowerCaseNationalLettersFindTheRecord) {
    FillPairs();
    ASSERT_FALSE(host->call("VELAINIT", {vhost::Arg::Text("U")}).raised);
    for (unsigned char typed : {0xA4, 0xA3, 0xA4}) host->key(typed);  // ñ ú ñ
    int expected = FirstWithKey("\xA5\xE9\xA5" "EZ");
    ASSERT_NE(expected, 0) << "the sample has ÑÚÑEZ";
    EXPECT_EQ(host->recno(), expected);
    EXPECT_TRUE(host->call("VELAFOUND").result.logical);
    EXPECT_EQ(area.table().value(expected, 0).text.substr(0, 5), "\xA5\xA3\xA4" "ez");
}

TEST_F(TypingOnTheSample, WithoutPairsTheLowerCaseLetterIsNotFound) {
    ASSERT_FALSE(host->call("VELAINIT", {vhost::Arg::Text("U")}).raised);
    int before = host->recno();
    host->key(0xA4);  // the C library's toupper leaves ñ as it is
    EXPECT_FALSE(host->call("VELAFOUND").result.logical);
    EXPECT_FALSE(area.found());
    EXPECT_EQ(host->recno(), before) << "not found with NEAR off: the pointer goes back";
}

}  // namespace
