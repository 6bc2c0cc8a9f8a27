// The display of the typed key: the own window with its rectangle,
// option words, border and label, and what its character grid shows after each key;
// the inline display at ROW()/COL() up to WCOL(), from integer and number results; the
// start rule of ShowKey; the display's errors.
#include "search_fixture.h"

#include <cstring>

namespace {

// What the display asked for, taken while each service runs: the records it passes by
// address live in the library's frame only during the call.
struct Opened { WindowRect rect; uint32_t options, c, d, borderZero; std::string border; };
struct Cursor { uint32_t window; CursorPosition position; uint32_t c, d; };
struct Cleared { uint32_t window; ClearRect area; uint32_t b, c, d; };

class DisplayTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        host->onService = [this](ServiceRequest& r) {
            if (r.service == kHostOpenWindow) {
                Opened o{};
                std::memcpy(&o.rect, reinterpret_cast<const void*>(r.argA), sizeof o.rect);
                o.options = r.argB;
                o.c = r.argC;
                o.d = r.argD;
                const auto* border = reinterpret_cast<const WindowBorder*>(r.extra);
                o.borderZero = border->zero;
                o.border.assign(border->border, 17);
                opened.push_back(o);
            } else if (r.service == kHostSetCursor) {
                Cursor c{};
                c.window = r.argA;
                std::memcpy(&c.position, reinterpret_cast<const void*>(r.argB), sizeof c.position);
                c.c = r.argC;
                c.d = r.argD;
                cursors.push_back(c);
            } else if (r.service == kHostClearArea) {
                Cleared c{};
                c.window = r.argA;
                std::memcpy(&c.area, reinterpret_cast<const void*>(r.extra), sizeof c.area);
                c.b = r.argB;
                c.c = r.argC;
                c.d = r.argD;
                clears.push_back(c);
            }
        };
    }
    void TearDown() override {
        call("VELAPERS", {Arg::Text("standard")});
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
        SearchTest::TearDown();
    }

    std::vector<std::string> Written() const {
        std::vector<std::string> texts;
        for (auto* w : host->calls(kHostWriteText)) texts.push_back(w->text);
        return texts;
    }
    // Row r of window w with the trailing spaces cut.
    std::string Row(uint32_t w, int r) {
        std::string line = host->window(w).line(r);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }

    std::vector<Opened> opened;
    std::vector<Cursor> cursors;
    std::vector<Cleared> clears;
};

const char kBorder[] = "\xC4\xC4\xB3\xB3\xDA\xBF\xC0\xD9\xC4\xC4\xB3\xB3\xDA\xBF\xC0\xD9";

// The own window: the rectangle, the option words 0x920, 4, 1, the border record (0,
// then the 16 border bytes and a terminator), shown at once, the label at column 0.
TEST_F(DisplayTest, OwnWindowIsOpenedAsSpecified) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Name:")}));
    ASSERT_EQ(opened.size(), 1u);
    const Opened& o = opened[0];
    EXPECT_EQ(o.rect.left, 55);
    EXPECT_EQ(o.rect.top, 1);
    EXPECT_EQ(o.rect.right, 78);
    EXPECT_EQ(o.rect.bottom, 3);
    EXPECT_EQ(o.options, 0x920u);
    EXPECT_EQ(o.c, 4u);
    EXPECT_EQ(o.d, 1u);
    EXPECT_EQ(o.borderZero, 0u);
    EXPECT_EQ(o.border, std::string(kBorder, 17)) << "16 border bytes and the terminator";

    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->visible);
    EXPECT_EQ(own->border, kBorder);
    // Open, show, cursor to 0,0, the label.
    std::vector<uint32_t> services;
    for (const auto& s : host->log) {
        if (s.service == kHostOpenWindow || s.service == kHostWindowState || s.service == kHostSetCursor ||
            s.service == kHostWriteText) {
            services.push_back(s.service);
        }
    }
    EXPECT_EQ(services, (std::vector<uint32_t>{kHostOpenWindow, kHostWindowState, kHostSetCursor, kHostWriteText}));
    EXPECT_EQ(host->calls(kHostWindowState)[0]->argB, kWindowShow);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0].window, own->handle);
    EXPECT_EQ(cursors[0].position.column, 0);
    EXPECT_EQ(cursors[0].position.row, 0);
    EXPECT_EQ(cursors[0].position.one, 1);
    EXPECT_EQ(cursors[0].c, 2u);
    EXPECT_EQ(cursors[0].d, 1u);
    EXPECT_EQ(Written(), (std::vector<std::string>{"Name:"}));
    EXPECT_EQ(Row(own->handle, 0), "Name:");
}

// The label's length places the window and the typed text; a label above 56 counts as
// 56, though the whole label is written.
struct LabelWidth {
    size_t length;
    int left;          // the window's left column
    int textColumn;    // where the typed text begins
};

class LabelWidths : public DisplayTest, public ::testing::WithParamInterface<LabelWidth> {};

TEST_P(LabelWidths, PlaceTheWindowAndTheText) {
    const LabelWidth& c = GetParam();
    std::string label;
    for (size_t i = 0; i < c.length; i++) label += static_cast<char>('a' + i % 26);
    host->set("TALK", true);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(label)}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rect.left, c.left);
    EXPECT_EQ(opened[0].rect.right, 78);
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    if (c.length > 0) {
        EXPECT_EQ(Written(), (std::vector<std::string>{label})) << "the whole label";
    } else {
        EXPECT_TRUE(Written().empty());
    }
    host->type("b");
    std::string expected = label;
    if (expected.size() < static_cast<size_t>(c.textColumn) + 1) expected.resize(static_cast<size_t>(c.textColumn) + 1, ' ');
    expected[static_cast<size_t>(c.textColumn)] = 'B';
    EXPECT_EQ(Row(own->handle, 0), expected);
    host->key(8);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].window, own->handle);
    EXPECT_EQ(clears[0].area.left, c.textColumn);
    EXPECT_EQ(clears[0].area.top, 0);
    EXPECT_EQ(clears[0].area.right, c.textColumn + 17);
    EXPECT_EQ(clears[0].area.bottom, 1);
    EXPECT_EQ(clears[0].area.zero, 0);
    EXPECT_EQ(clears[0].area.one, 1);
    EXPECT_EQ(clears[0].b, 0u);
    EXPECT_EQ(clears[0].c, 0u);
    EXPECT_EQ(clears[0].d, 1u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LabelWidths,
                         ::testing::Values(LabelWidth{0, 60, 0}, LabelWidth{1, 59, 1}, LabelWidth{5, 55, 5},
                                           LabelWidth{56, 4, 56}, LabelWidth{57, 4, 56}, LabelWidth{60, 4, 56}),
                         [](const auto& info) { return "Label" + std::to_string(info.param.length); });

// What the own window shows after each key: the typed part without the prefix, its last
// 16 characters once it is longer; Backspace and Ctrl+Y clear the area first.
TEST_F(DisplayTest, OwnWindowGridAfterEachKey) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("S"), Arg::Text("Find:")}));
    uint32_t own = host->openLibraryWindow()->handle;
    struct Step { uint32_t key; const char* row; };
    const Step steps[] = {
        {'m', "Find:M"}, {'i', "Find:MI"}, {8, "Find:M"}, {8, "Find:"}, {8, "Find:"},
        {'y', "Find:Y"}, {0x2019, "Find:"}, {'t', "Find:T"},
    };
    for (const Step& step : steps) {
        host->key(step.key);
        EXPECT_EQ(Row(own, 0), step.row) << "after key " << step.key;
    }
    host->type("abcdefghijklmnopqrs");   // 20 typed characters after the prefix
    EXPECT_EQ(LastSought(), "STABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Row(own, 0), "Find:DEFGHIJKLMNOPQRS");
    EXPECT_EQ(Written().back(), "DEFGHIJKLMNOPQRS") << "the last 16 of the key";
    // Backspace: cleared, then the shorter text written.
    host->key(8);
    EXPECT_EQ(Row(own, 0), "Find:CDEFGHIJKLMNOPQR");
    // The exit keys do not clear; the window is taken away.
    size_t clearsBefore = clears.size();
    host->key(23);
    EXPECT_EQ(clears.size(), clearsBefore);
    EXPECT_TRUE(host->window(own).removed);
    auto states = host->calls(kHostWindowState);
    EXPECT_EQ(states.back()->argA, own);
    EXPECT_EQ(states.back()->argB, kWindowRemove);
}

// TALK ON and no label: a window at columns 60 to 78, the text from column 0. TALK OFF
// and no label: keystrokes search silently.
TEST_F(DisplayTest, TalkGivesAWindowWithoutALabel) {
    host->set("TALK", true);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->left, 60);
    host->type("br");
    EXPECT_EQ(Row(own->handle, 0), "BR");

    host->set("TALK", false);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    EXPECT_TRUE(own->removed);
    size_t logSize = host->log.size();
    host->type("br");   // the case conversion asks for _VELAINTER; nothing is shown
    host->key(8);
    for (size_t i = logSize; i < host->log.size(); i++) {
        uint32_t s = host->log[i].service;
        EXPECT_TRUE(s == kHostNameIndex || s == kHostRecordPosition || s == kHostSeek || s == kHostGoToRecord)
            << "service " << s;
    }
}

// Calc, key length 10, three digits: the display shows seven spaces and the digits.
TEST_F(DisplayTest, CalcShowsThePaddedKey) {
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(10)});
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("N:")}));
    host->type("123");
    EXPECT_EQ(Written().back(), "       123");
    EXPECT_EQ(Row(host->openLibraryWindow()->handle, 0), "N:       123");
}

// Inline at the cursor: ROW() 5, COL() 10, WCOL() 40 from numbers ('N', the model's own
// values), integers ('I'), fractions, and results whose low 16 bits are 40.
struct InlineCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
};

class InlineDisplay : public DisplayTest, public ::testing::WithParamInterface<InlineCase> {};

TEST_P(InlineDisplay, AtRowFiveColumnTenOfForty) {
    uint32_t window = host->openWindow("Customers", 40, 10);
    host->setCursor(5, 10);
    GetParam().setUp(*host);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("S"), Arg::Text("*"), Arg::Text("Customers")}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(host->copyBlocks(), 0);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0].window, window);
    EXPECT_EQ(cursors[0].position.column, 10);
    EXPECT_EQ(cursors[0].position.row, 5);
    host->type("m");
    EXPECT_EQ(Row(window, 5), std::string(10, ' ') + "M");
    // Up to 29 characters shown, at columns 10 to 38.
    std::string typed = "abcdefghijklmnopqrstuvwxyzabcdefgh";   // 34
    host->type(typed);
    std::string key = "SM";
    for (char ch : typed) key += static_cast<char>(ch - 32);
    EXPECT_EQ(Written().back(), key.substr(key.size() - 29));
    EXPECT_EQ(Row(window, 5), std::string(10, ' ') + key.substr(key.size() - 29));
    host->key(8);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].window, window);
    EXPECT_EQ(clears[0].area.left, 10);
    EXPECT_EQ(clears[0].area.top, 5);
    EXPECT_EQ(clears[0].area.right, 39);
    EXPECT_EQ(clears[0].area.bottom, 6);
    // The end of the search leaves the last text on the window.
    std::string last = Row(window, 5);
    call("VELACANC");
    EXPECT_EQ(Row(window, 5), last);
    EXPECT_FALSE(host->window(window).removed);
    EXPECT_EQ(host->count(kHostWindowState), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Results, InlineDisplay,
    ::testing::Values(
        InlineCase{"Numbers", [](vhost::Host&) {}},
        InlineCase{"Integers",
                   [](vhost::Host& h) {
                       h.setExpression("ROW()", Value::Integer(5));
                       h.setExpression("COL()", Value::Integer(10));
                       h.setExpression("WCOL()", Value::Integer(40));
                   }},
        InlineCase{"Fractions",
                   [](vhost::Host& h) {
                       h.setExpression("ROW()", Value::Number(5.9));
                       h.setExpression("COL()", Value::Number(10.99));
                       h.setExpression("WCOL()", Value::Number(40.9));
                   }},
        InlineCase{"WColLow16BitsOfAnInteger",
                   [](vhost::Host& h) { h.setExpression("WCOL()", Value::Integer(0x10000 + 40)); }},
        InlineCase{"WColLow16BitsOfANumber",
                   [](vhost::Host& h) { h.setExpression("WCOL()", Value::Number(65536.0 + 40.5)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// design.md 3, item 9: ShowKey never starts beyond the end of its text. At or beyond
// the last column the display width is 0 or less, and an empty text is written.
struct NarrowCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
};

class NarrowInline : public DisplayTest, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(NarrowInline, WritesAnEmptyText) {
    uint32_t window = host->openWindow("Customers", 40, 10);
    host->setCursor(2, 39);
    GetParam().setUp(*host);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("SM"), Arg::Text("*")}));
    EXPECT_EQ(host->copyBlocks(), 0);
    host->type("ith");
    host->key(8);
    std::vector<std::string> written = Written();
    ASSERT_EQ(written.size(), 4u);
    for (const std::string& text : written) EXPECT_EQ(text, "");
    EXPECT_EQ(Row(window, 2), "");
    EXPECT_EQ(LastSought(), "SMIT") << "the search itself goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Columns, NarrowInline,
    ::testing::Values(
        NarrowCase{"AtTheLastColumn", [](vhost::Host&) {}},                      // width 0
        NarrowCase{"BeyondTheWindow", [](vhost::Host& h) { h.setExpression("COL()", Value::Integer(75)); }},
        NarrowCase{"NegativeWCol", [](vhost::Host& h) { h.setExpression("WCOL()", Value::Integer(-5)); }},
        NarrowCase{"WColWrapsToNegative", [](vhost::Host& h) { h.setExpression("WCOL()", Value::Integer(0xFFFF)); }},
        // A coordinate that is no number counts as 0; its text copy is freed.
        NarrowCase{"WColText", [](vhost::Host& h) { h.setExpression("WCOL()", Value::Text("40")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The display's errors: ROW() and WCOL() failing end the search with the host's number
// and leave nothing open; COL() is not tested and its failure leaves column 0.
struct DisplayFailure {
    const char* expression;
    int32_t number;
};

class DisplayError : public DisplayTest, public ::testing::WithParamInterface<DisplayFailure> {};

TEST_P(DisplayError, EndsTheSearch) {
    const DisplayFailure& c = GetParam();
    TableState before = StateOf(host->handles());
    host->faults.push_back({kHostEvaluate, c.expression, 0, vhost::Fault::kReturn, static_cast<uint32_t>(c.number)});
    auto outcome = call("VELAINIT", {Arg::Text("U"), Arg::Text("S"), Arg::Text("*"), Arg::Text("Customers")});
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(static_cast<int32_t>(outcome.errorNumber), c.number);
    EXPECT_TRUE(NoSearchLeft());
    EXPECT_TRUE(StateOf(host->handles()) == before);
    EXPECT_TRUE(cursors.empty()) << "no cursor was set";
}

INSTANTIATE_TEST_SUITE_P(Expressions, DisplayError,
                         ::testing::Values(DisplayFailure{"ROW()", -3}, DisplayFailure{"WCOL()", -4}),
                         [](const auto& info) { return std::string(info.param.expression).substr(0, 3); });

TEST_F(DisplayTest, FailedColumnIsNotAnError) {
    host->setCursor(3, 12);
    host->faults.push_back({kHostEvaluate, "COL()", 0, vhost::Fault::kReturn, static_cast<uint32_t>(-2)});
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("*")}));
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0].position.column, 0);
    EXPECT_EQ(cursors[0].position.row, 3);
    host->type("b");
    EXPECT_EQ(Row(browse, 3), "B");
}

}  // namespace
