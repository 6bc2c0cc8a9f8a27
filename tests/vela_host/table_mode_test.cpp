// Table mode on tables whose first character field has a name no expression could hold
// (a leading digit, a blank, brackets and a plus): vela-host orders the browse on UPPER()
// of that field, built with the field bound, so the browse opens in that order and the
// search finds in it. vela-host runs in a tmux pane, as a person runs it.
#include "host_program.h"
#include "terminal_tmux.h"

#include <gtest/gtest.h>
#include <shapefil.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using tryit_test::Screen;
using tryit_test::TmuxPane;

class TableMode : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vela-table-mode-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // names.dbf: a numeric field first, then the character field named `name`, then
    // another character field; the records out of order.
    std::string WriteTable(const char* name) {
        std::string file = dir + "/names.dbf";
        DBFHandle dbf = DBFCreate(file.c_str());
        EXPECT_NE(dbf, nullptr);
        EXPECT_EQ(DBFAddField(dbf, "N", FTInteger, 3, 0), 0);
        EXPECT_EQ(DBFAddField(dbf, name, FTString, 10, 0), 1);
        EXPECT_EQ(DBFAddField(dbf, "OTHER", FTString, 6, 0), 2);
        const char* values[] = {"delta", "alpha", "Charlie"};
        for (int record = 0; record < 3; record++) {
            EXPECT_TRUE(DBFWriteIntegerAttribute(dbf, record, 0, record + 1));
            EXPECT_TRUE(DBFWriteStringAttribute(dbf, record, 1, values[record]));
            EXPECT_TRUE(DBFWriteStringAttribute(dbf, record, 2, "zz"));
        }
        DBFClose(dbf);
        return file;
    }

    std::string dir;
};

TEST_P(TableMode, OrdersOnAFieldOfAnyName) {
    WriteTable(GetParam());
    TmuxPane pane(tryit_test::HostCommand() + " names.dbf", dir);
    ASSERT_TRUE(pane.started());
    Screen s;
    // The whole first screen: the title, the library's window and every row drawn.
    ASSERT_TRUE(pane.waitFor([](const Screen& s) {
        return s.contains("NAMES") && s.contains("Seek:") && s.contains("alpha") && s.contains("Charlie") &&
               s.contains("delta") && s.contains("Record ");
    }, s)) << s.dump();
    // The rows in UPPER() order of the field: alpha, Charlie, delta.
    int alpha = -1, charlie = -1, delta = -1;
    for (int i = 0; i < static_cast<int>(s.text.size()); i++) {
        if (s.line(i).find("alpha") != std::string::npos) alpha = i;
        if (s.line(i).find("Charlie") != std::string::npos) charlie = i;
        if (s.line(i).find("delta") != std::string::npos) delta = i;
    }
    EXPECT_TRUE(alpha >= 0 && alpha < charlie && charlie < delta) << s.dump();

    ASSERT_TRUE(pane.type("ch"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) {
        return s.line(s.highlighted()).find("Charlie") != std::string::npos && s.contains("Record 3/3");
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    int status = -1;
    ASSERT_TRUE(pane.waitForExit(status)) << pane.screen().dump();
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(FieldNames, TableMode, ::testing::Values("1X", "A B", "X)+(Y", "LAST"));

}  // namespace
