// Number and date fields whose bytes are not a number or a date read as the host reads
// such a field: a number as VAL reads a text (leading blanks, a sign, digits and one
// decimal point; any other byte ends it), a date that names no calendar day as an empty
// date. The browse column, `?`, DTOS(), STR() and index keys all see the same value.
#include "program_fixture.h"
#include "workarea/table.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vhost::Value;

// AMOUNT N(8,2) and SINCE D, each record's bytes as given, written as they stand.
class FieldBytes : public ProgramBench {
protected:
    struct Row {
        std::string amount, since;
    };
    std::string OddTable(const std::vector<Row>& rows) {
        std::string file = dir + "/odd.dbf";
        DBFHandle dbf = DBFCreate(file.c_str());
        EXPECT_NE(dbf, nullptr);
        EXPECT_EQ(DBFAddNativeFieldType(dbf, "AMOUNT", 'N', 8, 2), 0);
        EXPECT_EQ(DBFAddNativeFieldType(dbf, "SINCE", 'D', 8, 0), 1);
        for (size_t i = 0; i < rows.size(); i++) {
            int record = static_cast<int>(i);
            EXPECT_EQ(rows[i].amount.size(), 8u);
            EXPECT_EQ(rows[i].since.size(), 8u);
            Row row = rows[i];   // shapelib takes the bytes as writable
            EXPECT_TRUE(DBFWriteAttributeDirectly(dbf, record, 0, row.amount.data()));
            EXPECT_TRUE(DBFWriteAttributeDirectly(dbf, record, 1, row.since.data()));
        }
        DBFClose(dbf);
        return file;
    }
};

struct NumberCase {
    const char* bytes;   // the field's 8 bytes
    double number;
    const char* shown;   // the browse column
};

const NumberCase kNumbers[] = {
    {"   12.50", 12.5, "   12.50"},
    {"  -12.5 ", -12.5, "  -12.50"},
    {"+7      ", 7, "    7.00"},
    {"        ", 0, "    0.00"},
    {"     nan", 0, "    0.00"},
    {"     inf", 0, "    0.00"},
    {"    -inf", 0, "    0.00"},
    {"   1e308", 1, "    1.00"},
    {"  1e-400", 1, "    1.00"},
    {"  -0x1p3", 0, "    0.00"},
    {"garbage!", 0, "    0.00"},
    {"   1.2.3", 1.2, "    1.20"},
    {"  1 2   ", 1, "    1.00"},
    {"   -    ", 0, "    0.00"},
    {"    .5  ", 0.5, "    0.50"},
    {"12345678", 12345678, "********"},   // 12345678.00 does not fit in 8
    {"99999.99", 99999.99, "99999.99"},
};

TEST_F(FieldBytes, NumberFieldsReadAsValReadsThem) {
    std::vector<Row> rows;
    for (const NumberCase& c : kNumbers) rows.push_back({c.bytes, "20240101"});
    std::string error;
    std::unique_ptr<tryit::Table> table = tryit::Table::Open(OddTable(rows), error);
    ASSERT_NE(table, nullptr) << error;
    for (size_t i = 0; i < std::size(kNumbers); i++) {
        int record = static_cast<int>(i) + 1;
        Value v = table->value(record, 0);
        EXPECT_EQ(v.kind, Value::kNumber) << kNumbers[i].bytes;
        EXPECT_DOUBLE_EQ(v.number, kNumbers[i].number) << kNumbers[i].bytes;
        EXPECT_FALSE(std::signbit(v.number) && v.number == 0) << kNumbers[i].bytes << ": no -0";
        EXPECT_EQ(v.decimals, 2);
        EXPECT_EQ(table->shown(record, 0), kNumbers[i].shown) << kNumbers[i].bytes;
    }
}

struct DateCase {
    const char* bytes;
    const char* date;    // the value's YYYYMMDD, blanks for an empty date
    const char* shown;
};

const DateCase kDates[] = {
    {"20240229", "20240229", "02/29/24"},   // a leap day
    {"19991231", "19991231", "12/31/99"},
    {"20000229", "20000229", "02/29/00"},   // 2000 is a leap year
    {"19000229", "        ", "  /  /  "},   // 1900 is not
    {"20230229", "        ", "  /  /  "},
    {"20240230", "        ", "  /  /  "},
    {"20240431", "        ", "  /  /  "},
    {"20241301", "        ", "  /  /  "},
    {"20240001", "        ", "  /  /  "},
    {"20240100", "        ", "  /  /  "},
    {"00000101", "        ", "  /  /  "},   // no year 0
    {"        ", "        ", "  /  /  "},
    {"2024-1-1", "        ", "  /  /  "},
    {"nan     ", "        ", "  /  /  "},
};

TEST_F(FieldBytes, DateFieldsThatNameNoDayAreEmpty) {
    std::vector<Row> rows;
    for (const DateCase& c : kDates) rows.push_back({"    1.00", c.bytes});
    std::string error;
    std::unique_ptr<tryit::Table> table = tryit::Table::Open(OddTable(rows), error);
    ASSERT_NE(table, nullptr) << error;
    for (size_t i = 0; i < std::size(kDates); i++) {
        int record = static_cast<int>(i) + 1;
        EXPECT_EQ(table->value(record, 1), Value::Date(kDates[i].date)) << kDates[i].bytes;
        EXPECT_EQ(table->shown(record, 1), kDates[i].shown) << kDates[i].bytes;
    }
}

// `?`, DTOS(), STR() and an index on the fields see what the browse shows: the first
// record of each order is record 1, whose odd bytes read as an empty date and as 0.
TEST_F(FieldBytes, ExpressionsAndIndexKeysSeeTheSameValues) {
    OddTable({{"     nan", "20240230"}, {"   1e308", "20240229"}, {"  -0x1p3", "20000101"}, {"   12.50", "19991231"}});
    std::string printed = Run("USE odd\n"
                              "GO 1\n? AMOUNT, SINCE, \"[\" + DTOS(SINCE) + \"]\", STR(AMOUNT, 4)\n"
                              "GO 2\n? AMOUNT, SINCE, \"[\" + DTOS(SINCE) + \"]\", STR(AMOUNT, 4)\n"
                              "GO 3\n? AMOUNT, SINCE, \"[\" + DTOS(SINCE) + \"]\", STR(AMOUNT, 4)\n"
                              "INDEX ON DTOS(SINCE) TAG SINCE\n? RECNO()\n"
                              "INDEX ON STR(AMOUNT, 4) TAG AMOUNT\n? RECNO()\n");
    ASSERT_EQ(errors, 0);
    EXPECT_EQ(printed,
              "0.00   /  /   [        ]    0\n"
              "1.00 02/29/24 [20240229]    1\n"
              "0.00 01/01/00 [20000101]    0\n"
              "1\n"    // the empty date's blanks before 19991231
              "1\n");  // "   0" twice (records 1 and 3, in record order), "   1", "  13"
}

}  // namespace
