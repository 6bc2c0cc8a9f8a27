// The browse apart from its drawing (the records in view, the current row, the window it
// runs in) and the batch frontend's keyboard and clock.
#include "browse.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

namespace {

using tryit::Browse;
using tryit::BufferedKey;
using tryit::KeyEvent;
namespace key = tryit::key;

class BrowseBench : public ProgramBench {
protected:
    void SetUp() override {
        ProgramBench::SetUp();
        // Twelve records whose names sort in the reverse of their record order.
        std::vector<std::pair<std::string, int>> rows;
        for (int i = 0; i < 12; i++) rows.push_back({std::string(1, static_cast<char>('L' - i)), i + 1});
        Table("letters", rows);
        Run("USE letters\nINDEX ON LAST TAG last");
        ASSERT_EQ(errors, 0);
    }
    void Press(Browse& b, uint32_t code, uint32_t modifiers = 0) { b.key(KeyEvent{code, modifiers}); }
    int Recno() { return session->area().recno(); }
};

TEST_F(BrowseBench, ItsWindowIsTheOutputWindowWhileItRuns) {
    vhost::Host& host = session->host();
    uint32_t window;
    {
        Browse b(*session, "LETTERS", 5, 40);
        window = b.window();
        EXPECT_EQ(host.currentWindow(), window);
        EXPECT_EQ(host.window(window).title, "LETTERS");
        EXPECT_EQ(host.window(window).width, 40);
        b.resize(6, 50);
        EXPECT_EQ(host.window(window).width, 50);
        EXPECT_EQ(host.window(window).grid.size(), 6u);
    }
    EXPECT_EQ(host.currentWindow(), 1u);
    EXPECT_TRUE(host.window(window).removed);
}

// Record 12 has the least key, record 1 the greatest: the view runs 12, 11, 10 ...
TEST_F(BrowseBench, ScrollsWithThePointerAndKeepsTheCursorOnItsRow) {
    Browse b(*session, "LETTERS", 5, 40);
    EXPECT_EQ(b.top(), 12);
    EXPECT_EQ(b.currentRow(), 0);
    EXPECT_EQ(b.recordAtRow(4), 8);
    EXPECT_EQ(b.recordAtRow(5), 0);

    for (int i = 0; i < 6; i++) Press(b, key::kDown);
    EXPECT_EQ(Recno(), 6);
    EXPECT_EQ(b.top(), 10);           // scrolled just enough
    EXPECT_EQ(b.currentRow(), 4);
    EXPECT_EQ(session->host().window(b.window()).row, 4);

    Press(b, key::kEnd);
    EXPECT_EQ(Recno(), 1);
    EXPECT_EQ(b.top(), 5);            // the last five records fill the view
    EXPECT_EQ(b.recordAtRow(4), 1);
    Press(b, key::kDown);
    EXPECT_EQ(Recno(), 1);            // no further than the last record

    Press(b, key::kPgUp);
    EXPECT_EQ(Recno(), 6);
    Press(b, key::kHome);
    EXPECT_EQ(Recno(), 12);
    EXPECT_EQ(b.top(), 12);
    Press(b, key::kPgDn);
    EXPECT_EQ(Recno(), 7);
    Press(b, key::kUp);
    EXPECT_EQ(Recno(), 8);
}

TEST_F(BrowseBench, TabAndTheSideArrowsMoveTheFirstFieldShown) {
    Browse b(*session, "LETTERS", 5, 40);
    Press(b, key::kTab);
    EXPECT_EQ(b.leftField(), 1);
    Press(b, key::kRight);
    EXPECT_EQ(b.leftField(), 1);      // the table has two fields
    Press(b, key::kShiftTab, tryit::kShift);
    EXPECT_EQ(b.leftField(), 0);
    Press(b, key::kLeft);
    EXPECT_EQ(b.leftField(), 0);
}

struct Closing {
    const char* name;
    KeyEvent key;
    bool closes;
};

class BrowseKeys : public BrowseBench, public ::testing::WithParamInterface<Closing> {};

// With no search running, the keys reach the browse as typed.
TEST_P(BrowseKeys, CloseTheBrowseOrNot) {
    Browse b(*session, "LETTERS", 5, 40);
    b.key(GetParam().key);
    EXPECT_EQ(b.closed(), GetParam().closes) << GetParam().name;
    EXPECT_EQ(Recno(), 12) << GetParam().name;   // characters are not typed into anything
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowseKeys, ::testing::Values(
    Closing{"Esc", {27, 0}, true}, Closing{"CtrlW", tryit::CtrlLetter('w'), true},
    Closing{"CtrlQ", tryit::CtrlLetter('q'), true}, Closing{"Letter", {'a', 0}, false},
    Closing{"Enter", {13, 0}, false}, Closing{"CtrlY", tryit::CtrlLetter('y'), false}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

TEST_F(BrowseBench, TheBatchClockMovesATenthPerKeyAndAPauseByItsSeconds) {
    vhost::Host& host = session->host();
    auto& keyboard = session->keyboard();
    BufferedKey pause;
    pause.pauseSeconds = 0.29;
    keyboard.push_back(BufferedKey{{'a', 0}});
    keyboard.push_back(pause);
    keyboard.push_back(BufferedKey{{'b', 0}});
    uint64_t before = host.now;
    Browse b(*session, "LETTERS", 5, 40);
    frontend.run(b);
    EXPECT_EQ(host.now - before, 90u + 261u + 90u);
    EXPECT_TRUE(keyboard.empty());
    EXPECT_FALSE(b.closed());
}

TEST_F(BrowseBench, KeysAfterTheCloseWaitForTheNextBrowse) {
    auto& keyboard = session->keyboard();
    for (KeyEvent k : {KeyEvent{'a', 0}, KeyEvent{27, 0}, KeyEvent{'b', 0}}) keyboard.push_back(BufferedKey{k});
    Browse first(*session, "LETTERS", 5, 40);
    frontend.run(first);
    EXPECT_TRUE(first.closed());
    ASSERT_EQ(keyboard.size(), 1u);
    EXPECT_EQ(keyboard.front().key, (KeyEvent{'b', 0}));
}

TEST_F(BrowseBench, TheLibrarysErrorsMessagesAndBellsReachTheFrontend) {
    EXPECT_EQ(Run("=VELAABOUT()\n=VELAINIT('U')\nKEYBOARD 'zz'\nBROWSE\n=VELAPERS('no')"),
              "Vela - Incremental browse search utility.\nVersion 5.00 (32 Bit) - 11/01/96.\n"
              "Vela project - see README for documentation.\n" + dir + "/test.prg:5: VelaPers: unrecognized 'no'.\n");
    EXPECT_EQ(frontend.bells(), 2);   // BELL is on at start; neither Z nor ZZ is a key
}

}  // namespace
