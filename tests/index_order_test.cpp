// The index order the host keeps: keys sorted byte by byte as unsigned characters,
// equal keys in record order, and the seek with the host's rules for SET NEAR and
// SET EXACT.
#include "index_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhost::IndexOrder;

// Record numbers follow this list.
const std::vector<std::string> kKeys = {
    "SMITH     ",  // 1
    "BROWN     ",  // 2
    "SMYTHE    ",  // 3
    "ADAMS     ",  // 4
    "SMITH     ",  // 5: equal to record 1
    "\x8E" "LAND    ",  // 6: a national capital above 127
    "BAKER     ",  // 7
    "SMITHSON  ",  // 8
};

struct SeekCase {
    const char* name;
    std::string sought;
    bool nearOn, exact;
    bool found;
    int record;  // 9 is end of file
};

class IndexOrderSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(IndexOrderSeek, MovesToTheRecord) {
    const SeekCase& c = GetParam();
    IndexOrder order(kKeys);
    IndexOrder::Seek result = order.seek(c.sought, c.nearOn, c.exact);
    EXPECT_EQ(result.found, c.found);
    EXPECT_EQ(result.record, c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexOrderSeek,
    ::testing::Values(
        // A prefix finds the first key in order that starts with it.
        SeekCase{"Prefix", "SM", false, false, true, 1},
        SeekCase{"LongerPrefix", "SMY", false, false, true, 3},
        SeekCase{"WholeKey", "BROWN     ", false, false, true, 2},
        SeekCase{"EmptyFindsTheFirst", "", false, false, true, 4},
        // Equal keys: the first in record order, whichever of them was written first.
        SeekCase{"FirstOfEqualKeys", "SMITH", false, false, true, 1},
        // Not found: end of file with NEAR off, the next higher key with NEAR on.
        SeekCase{"MissingNearOff", "C", false, false, false, 9},
        SeekCase{"MissingNearOn", "C", true, false, false, 1},
        SeekCase{"MissingBetweenNearOn", "SMITHY", true, false, false, 3},
        SeekCase{"AboveEveryKeyNearOn", "\xFF", true, false, false, 9},
        // Bytes above 127 sort after ASCII, as unsigned characters.
        SeekCase{"NationalAfterAscii", "\x8E", false, false, true, 6},
        SeekCase{"NearBeforeNational", "T", true, false, false, 6},
        // EXACT: a whole key, trailing blanks aside on either side.
        SeekCase{"ExactWithoutBlanks", "SMITH", false, true, true, 1},
        SeekCase{"ExactWithMoreBlanks", "SMITH            ", false, true, true, 1},
        SeekCase{"ExactRefusesAPrefix", "SMI", false, true, false, 9},
        SeekCase{"ExactPrefixNearOn", "SMI", true, true, false, 1},
        SeekCase{"ExactLongerKeyOnly", "SMITHS", false, true, false, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexOrder, OrderAndPositions) {
    IndexOrder order(kKeys);
    std::vector<int> records;
    for (int position = 0; position < order.size(); position++) records.push_back(order.recordAt(position));
    EXPECT_EQ(records, (std::vector<int>{4, 7, 2, 1, 5, 8, 3, 6}));
    for (int position = 0; position < order.size(); position++) {
        EXPECT_EQ(order.positionOf(order.recordAt(position)), position);
    }
    EXPECT_EQ(order.positionOf(0), -1);
    EXPECT_EQ(order.positionOf(9), -1);
    EXPECT_EQ(order.keyOf(6), "\x8E" "LAND    ");
}

// With EXACT on, keys equal but for their blanks need not sit together: a byte below
// the blank sorts first. The seek still finds the blank-padded key.
TEST(IndexOrder, ExactFindsTheKeyPastAControlByte) {
    IndexOrder order({"AB\tX", "AB  ", "ABC "});
    IndexOrder::Seek result = order.seek("AB", false, true);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.record, 2);
}

TEST(IndexOrder, EmptyOrder) {
    IndexOrder order(std::vector<std::string>{});
    IndexOrder::Seek result = order.seek("A", true, false);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.record, 1);
}

}  // namespace
