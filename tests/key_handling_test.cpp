// The search end to end: a table of names in the index, VELAINIT, keys
// typed; after each key the record pointer, VELAFOUND() and VELASEARCH(). Backspace,
// Ctrl+Y, the idle reset, the keys that end the search, the whole key table, the title
// filter, keys not found, suspension, and the calc key type.
#include "block_probe.h"
#include "search_fixture.h"

#include <functional>

namespace {

class KeyTest : public SearchTest {
protected:
    void TearDown() override {
        // The personality settings belong to the loaded library: put them back.
        call("VELAPERS", {Arg::Text("standard")});
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
        SearchTest::TearDown();
    }
};

// ---------------------------------------------------------------------------------------
// Typing in each case mode.

struct Typed {
    char key;
    const char* sought;   // the key text after this key
    const char* record;   // the key of the record the pointer is on afterwards
    bool found;
};

struct CaseModeRun {
    const char* name;
    const char* mode;
    const char* prefix;
    std::vector<Typed> keys;
};

class TypingInCaseMode : public KeyTest, public ::testing::WithParamInterface<CaseModeRun> {};

TEST_P(TypingInCaseMode, MovesTheRecordPointer) {
    const CaseModeRun& run = GetParam();
    ASSERT_TRUE(Start({Arg::Text(run.mode), Arg::Text(run.prefix)}));
    for (const Typed& typed : run.keys) {
        SCOPED_TRACE(std::string("after '") + typed.key + "'");
        int seeks = Seeks();
        EXPECT_EQ(host->key(static_cast<unsigned char>(typed.key)), 1);
        EXPECT_EQ(Seeks(), seeks + 1) << "one seek per key";
        EXPECT_EQ(LastSought(), typed.sought);
        EXPECT_EQ(host->recno(), Record(typed.record));
        EXPECT_EQ(Found(), typed.found);
        EXPECT_EQ(Searched(), typed.sought);
    }
}

// Index order: ADAMS Adams BAKER BROWN Baker Brown CLARK Clark DAVIS SMITH SMYTHE
// VAN DYKE Van Dyke baker brown "van dyke".
INSTANTIATE_TEST_SUITE_P(
    Modes, TypingInCaseMode,
    ::testing::Values(
        CaseModeRun{"AsTyped", "A", "", {{'B', "B", "BAKER", true}, {'r', "Br", "Brown", true}}},
        CaseModeRun{"Upper", "U", "", {{'b', "B", "BAKER", true}, {'r', "BR", "BROWN", true}, {'o', "BRO", "BROWN", true}}},
        CaseModeRun{"Lower", "L", "", {{'B', "b", "baker", true}, {'R', "br", "brown", true}, {'o', "bro", "brown", true}}},
        CaseModeRun{"Proper", "P", "", {{'b', "B", "BAKER", true}, {'A', "Ba", "Baker", true}, {'k', "Bak", "Baker", true}}},
        CaseModeRun{"ProperAfterASpace", "P", "",
                    {{'v', "V", "VAN DYKE", true}, {'A', "Va", "Van Dyke", true}, {'n', "Van", "Van Dyke", true},
                     {' ', "Van ", "Van Dyke", true}, {'d', "Van D", "Van Dyke", true}, {'Y', "Van Dy", "Van Dyke", true}}},
        CaseModeRun{"UpperAfterAPrefix", "U", "SM", {{'y', "SMY", "SMYTHE", true}, {'t', "SMYT", "SMYTHE", true}}},
        CaseModeRun{"LowerPrefixNotConverted", "L", "VAN", {{' ', "VAN ", "VAN DYKE", true}, {'D', "VAN d", "VAN DYKE", false}}},
        // A lower-case prefix, then x, space, y: X, space, Y.
        CaseModeRun{"ProperAfterALowerPrefix", "P", "mc",
                    {{'x', "mcX", "ADAMS", false}, {' ', "mcX ", "ADAMS", false}, {'y', "mcX Y", "ADAMS", false}}},
        CaseModeRun{"NotFoundPutsThePointerBack", "A", "",
                    {{'D', "D", "DAVIS", true}, {'x', "Dx", "DAVIS", false}, {'y', "Dxy", "DAVIS", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Backspace, Ctrl+Y and the idle reset.

TEST_F(KeyTest, BackspaceShortensTheKeyDownToThePrefix) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("B")}));
    host->type("ro");
    EXPECT_EQ(LastSought(), "BRO");
    EXPECT_EQ(host->key(8), 1);
    EXPECT_EQ(LastSought(), "BR");
    EXPECT_EQ(host->recno(), Record("BROWN"));
    EXPECT_EQ(host->key(8), 1);
    EXPECT_EQ(LastSought(), "B") << "the prefix alone is sought";
    EXPECT_EQ(host->recno(), Record("BAKER"));
    int seeks = Seeks();
    EXPECT_EQ(host->key(8), 1) << "consumed at the prefix too";
    EXPECT_EQ(host->key(8), 1);
    EXPECT_EQ(Seeks(), seeks) << "nothing sought below the prefix";
    EXPECT_EQ(Searched(), "B");
    host->type("a");
    EXPECT_EQ(LastSought(), "BA") << "the key never went below the prefix";
}

TEST_F(KeyTest, CtrlYReturnsToThePrefixWithoutASeek) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("S"), Arg::Text(""), Arg::Text("Customers")}));
    host->type("my");
    int seeks = Seeks();
    EXPECT_EQ(host->key('Y' - 64, kCtrl), 1);
    EXPECT_EQ(Seeks(), seeks);
    host->type("m");
    EXPECT_EQ(LastSought(), "SM");
    // Ctrl+Y as one code, in a window the title filter does not name, with the key at
    // the prefix: reset and consumed all the same.
    host->openWindow("Orders");
    EXPECT_EQ(host->key(0x2019), 1);
    EXPECT_EQ(host->key(0x2019), 1);
    host->activate(browse);
    host->type("i");
    EXPECT_EQ(LastSought(), "SI");
    EXPECT_EQ(Seeks(), seeks + 2);
}

// The interval is 900 units per second of _VDBLCLICK, measured from the first idle
// event after the last key, and compared strictly.
TEST_F(KeyTest, IdleResetAfterThePause) {
    host->setVar("_VDBLCLICK", Value::Number(1.0));
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("B")}));
    host->type("r");
    host->advance(5);        // a long wait before the first idle event does not count
    EXPECT_EQ(host->idle(), 0);
    host->advance(1.0);      // 900 units: not more than the interval
    host->idle();
    host->type("o");
    EXPECT_EQ(LastSought(), "BRO");
    host->idle();
    host->now += 901;
    EXPECT_EQ(host->idle(), 0);
    host->type("a");
    EXPECT_EQ(LastSought(), "BA") << "back to the prefix";
}

// Once per pause; an event time before the last key time resets too; suspension does
// not stop the idle reset. The display area is cleared with each reset.
TEST_F(KeyTest, IdleResetOncePerPauseAndWithAnEarlierTime) {
    host->setVar("_VDBLCLICK", Value::Number(0.5));
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:")}));
    host->type("br");
    host->idle();
    host->now += 451;
    int clears = host->count(kHostClearArea);
    host->idle();
    EXPECT_EQ(host->count(kHostClearArea), clears + 1);
    host->now += 5000;
    host->idle();
    host->idle();
    EXPECT_EQ(host->count(kHostClearArea), clears + 1) << "once per pause";

    host->type("c");
    host->idle();            // lastKeyTime is now
    host->now -= 10;         // an earlier time: a huge unsigned difference
    host->idle();
    EXPECT_EQ(host->count(kHostClearArea), clears + 2);

    host->type("d");
    call("VELASUSP");
    host->idle();
    host->now += 451;
    host->idle();
    EXPECT_EQ(host->count(kHostClearArea), clears + 3) << "idle events are handled while suspended";
    call("VELAGO");
    host->type("a");
    EXPECT_EQ(LastSought(), "A");
}

// ---------------------------------------------------------------------------------------
// The keys that end the search. The exit key wins over every row and is handed to the
// host as Ctrl+W (23 with 0x2000); the rows Esc, Ctrl+Q and Ctrl+W pass the key on as
// it came.

struct EndKeyCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
    uint32_t keyCode, modifiers;
    bool ends;
    uint32_t toHostCode, toHostModifiers;   // the key the host handles itself
};

class EndingKey : public KeyTest, public ::testing::WithParamInterface<EndKeyCase> {};

TEST_P(EndingKey, EndsTheSearchOrNot) {
    const EndKeyCase& c = GetParam();
    c.setUp(*host);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:")}));
    host->type("b");
    host->keysToHost.clear();
    int seeks = Seeks();
    int clears = host->count(kHostClearArea);
    EXPECT_EQ(host->key(c.keyCode, c.modifiers), 0);
    EXPECT_EQ(host->handlerActive(), !c.ends);
    EXPECT_EQ(host->openLibraryWindow() == nullptr, c.ends);
    EXPECT_EQ(Seeks(), seeks);
    EXPECT_EQ(host->count(kHostClearArea), clears) << "the exit keys do not clear the area";
    ASSERT_EQ(host->keysToHost.size(), 1u);
    EXPECT_EQ(host->keysToHost[0].keyCode, c.toHostCode);
    EXPECT_EQ(host->keysToHost[0].modifiers, c.toHostModifiers);
    if (c.ends) {
        EXPECT_EQ(host->libraryBlocks(), 0);
        EXPECT_EQ(Searched(), "B") << "the last seek is still reported";
    }
}

void DefaultExit(vhost::Host&) {}
void ExitOnF1(vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(315)); }
void ExitOnQ(vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number('q')); }
void ExitOnEsc(vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(27)); }

INSTANTIATE_TEST_SUITE_P(
    Keys, EndingKey,
    ::testing::Values(
        EndKeyCase{"Esc", DefaultExit, 27, 0, true, 27, 0},
        EndKeyCase{"CtrlQ", DefaultExit, 8209, 0, true, 8209, 0},
        EndKeyCase{"CtrlW", DefaultExit, 8215, 0, true, 8215, 0},
        EndKeyCase{"ExitKey23", DefaultExit, 23, 0, true, 23, 0x2000},
        EndKeyCase{"ExitKey23WithCtrl", DefaultExit, 23, 0x2000, true, 23, 0x2000},
        EndKeyCase{"ExitKey23WithAlt", DefaultExit, 23, 0x4000, true, 23, 0x2000},
        EndKeyCase{"ChosenExitKeyF1", ExitOnF1, 315, 0, true, 23, 0x2000},
        EndKeyCase{"ChosenExitKeyLetter", ExitOnQ, 'q', 0, true, 23, 0x2000},
        EndKeyCase{"ChosenExitKeyWinsOverEsc", ExitOnEsc, 27, 0, true, 23, 0x2000},
        EndKeyCase{"CtrlWIsARowWhenAnotherExitKeyIsChosen", ExitOnF1, 8215, 0, true, 8215, 0},
        EndKeyCase{"CtrlQWithCtrlModifierIsPassedOn", DefaultExit, 17, 0x2000, false, 17, 0x2000},
        EndKeyCase{"EscWithAltIsPassedOn", DefaultExit, 27, 0x4000, false, 27, 0x4000},
        EndKeyCase{"F1IsPassedOn", DefaultExit, 315, 0, false, 315, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The whole key table, with no title filter, in a window the filter names, and in one
// it does not name. Case mode 'A', so that a typed sum shows as its low byte.

enum class Act { kPass, kEnd, kSwallow, kCtrlF1, kType, kBackspace };

struct KeyRow {
    uint32_t keyCode, modifiers;
    Act act;
};

std::vector<KeyRow> KeyTable() {
    std::vector<KeyRow> rows = {
        {9, 0, Act::kPass}, {13, 0, Act::kPass}, {27, 0, Act::kEnd}, {8, 0, Act::kBackspace},
        {327, 0, Act::kPass}, {328, 0, Act::kPass}, {329, 0, Act::kPass}, {331, 0, Act::kPass},
        {333, 0, Act::kPass}, {335, 0, Act::kPass}, {336, 0, Act::kPass}, {337, 0, Act::kPass},
        {338, 0, Act::kPass}, {339, 0, Act::kSwallow}, {389, 0, Act::kPass}, {390, 0, Act::kPass},
        {4367, 0, Act::kPass}, {8202, 0, Act::kSwallow}, {8209, 0, Act::kEnd}, {8215, 0, Act::kEnd},
        {8542, 0, Act::kCtrlF1},
        // Not in the table: typed as the low byte of the sum.
        {325, 0, Act::kType}, {326, 0, Act::kType}, {330, 0, Act::kType}, {332, 0, Act::kType},
        {334, 0, Act::kType}, {314, 0, Act::kType}, {388, 0, Act::kType}, {391, 0, Act::kType},
        {4368, 0, Act::kType}, {8201, 0, Act::kType}, {8541, 0, Act::kType}, {8547, 0, Act::kType},
        {8552, 0, Act::kType}, {'a', 0, Act::kType}, {'a', 0x1000, Act::kType},
        {'Z', 0x0100, Act::kType}, {256 + 59, 0x1000, Act::kType},
        // Ctrl or Alt exactly: passed on, whatever the sum would be.
        {'a', 0x2000, Act::kPass}, {'a', 0x4000, Act::kPass}, {10, 0x2000, Act::kPass},
        {339, 0x4000, Act::kPass}, {8, 0x2000, Act::kPass}, {27, 0x2000, Act::kPass},
        {17, 0x2000, Act::kPass}, {350, 0x2000, Act::kPass}, {'a', 0x6000, Act::kType},
    };
    for (uint32_t f = 315; f <= 324; f++) rows.push_back({f, 0, Act::kPass});
    for (uint32_t f = 8548; f <= 8551; f++) rows.push_back({f, 0, Act::kPass});
    return rows;
}

enum class Filter { kNone, kMatching, kNotMatching };

class KeyTableIn : public KeyTest, public ::testing::WithParamInterface<Filter> {};

TEST_P(KeyTableIn, EveryRow) {
    Filter filter = GetParam();
    uint32_t other = host->openWindow("Orders");
    host->activate(browse);
    for (const KeyRow& row : KeyTable()) {
        SCOPED_TRACE("key " + std::to_string(row.keyCode) + " modifiers " + std::to_string(row.modifiers));
        std::vector<Arg> args = {Arg::Text("A"), Arg::Text("")};
        if (filter != Filter::kNone) args = {Arg::Text("A"), Arg::Text(""), Arg::Text(""), Arg::Text("Customers")};
        ASSERT_TRUE(Start(args));
        host->activate(browse);
        host->type("B");          // the key is "B", the pointer on BAKER
        host->go(1);
        host->activate(filter == Filter::kNotMatching ? other : browse);
        host->keysToHost.clear();
        int seeks = Seeks();

        int32_t result = host->key(row.keyCode, row.modifiers);

        bool inWindow = filter != Filter::kNotMatching;
        int32_t expected = 0;
        bool ends = false, sought = false, toHost = true;
        switch (row.act) {
        case Act::kPass: break;
        case Act::kEnd: ends = inWindow; break;
        case Act::kSwallow: expected = 1; toHost = false; break;
        case Act::kCtrlF1:
            if (filter == Filter::kNone) expected = 8542, toHost = false;
            break;
        case Act::kType:
        case Act::kBackspace:
            if (inWindow) expected = 1, toHost = false, sought = true;
            break;
        }
        EXPECT_EQ(result, expected);
        EXPECT_EQ(host->handlerActive(), !ends);
        EXPECT_EQ(host->keysToHost.size(), toHost ? 1u : 0u);
        if (toHost && !host->keysToHost.empty()) {
            EXPECT_EQ(host->keysToHost[0].keyCode, row.keyCode) << "passed on unchanged";
            EXPECT_EQ(host->keysToHost[0].modifiers, row.modifiers);
        }
        EXPECT_EQ(Seeks(), seeks + (sought ? 1 : 0));
        if (sought && row.act == Act::kType) {
            std::string key = "B";
            key += static_cast<char>((row.keyCode + row.modifiers) & 0xFF);
            EXPECT_EQ(LastSought(), key);
        }
        if (sought && row.act == Act::kBackspace) {
            EXPECT_EQ(LastSought(), "");
        }
        if (!sought) {
            EXPECT_EQ(host->recno(), 1) << "the pointer did not move";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, KeyTableIn,
                         ::testing::Values(Filter::kNone, Filter::kMatching, Filter::kNotMatching),
                         [](const auto& info) {
                             switch (info.param) {
                             case Filter::kNone: return "NoTitleFilter";
                             case Filter::kMatching: return "MatchingWindow";
                             default: return "OtherWindow";
                             }
                         });

// ---------------------------------------------------------------------------------------
// The title filter.

TEST_F(KeyTest, ExitKeyInAnotherWindowIsPassedOnUnchanged) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")}));
    host->openWindow("Orders");
    EXPECT_EQ(host->key(23), 0);
    EXPECT_TRUE(host->handlerActive());
    EXPECT_EQ(EventKeyCode(), 23u);
    EXPECT_EQ(EventModifiers(), 0u);
    host->activate(browse);
    EXPECT_EQ(host->key(23), 0);
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(EventModifiers(), 0x2000u);
}

TEST_F(KeyTest, TitleComparisonIsExact) {
    for (const char* title : {"customers", "Customers ", "Customer", "CUSTOMERS"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text("Customers")}));
        host->openWindow(title);
        int seeks = Seeks();
        EXPECT_EQ(host->key('b'), 0);
        EXPECT_EQ(Seeks(), seeks);
        host->activate(browse);
        EXPECT_EQ(host->key('b'), 1);
        EXPECT_EQ(Seeks(), seeks + 1);
    }
    // Each comparison asks the host for the current window and its title, with 3.
    auto titles = host->calls(kHostWindowTitle);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back()->argC, 3u);
}

// design.md 3, item 13: a host that fills all 80 bytes of the title buffer without a
// terminator. The library ends the title at byte 80 (79 characters), reading nothing
// beyond the buffer.
class CarelessTitleHost : public SearchTest {
protected:
    static vhost::HostOptions Careless() {
        vhost::HostOptions options;
        options.terminateTitles = false;
        return options;
    }
    CarelessTitleHost() : SearchTest(Careless()) {}
};

TEST_F(CarelessTitleHost, TitleEndsAtTheBuffersLastByte) {
    std::string repeated;
    while (repeated.size() < 79) repeated += "Customers";
    repeated.resize(79);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text(repeated)}));
    EXPECT_EQ(host->key('b'), 1) << "the first 79 bytes of the repeated title match";
    EXPECT_EQ(LastSought(), "B");

    std::string eighty = repeated + repeated[79 % 9];
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text(eighty)}));
    EXPECT_EQ(host->key('b'), 0) << "an 80th byte is never part of the title";
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text("Customers")}));
    EXPECT_EQ(host->key('b'), 0);
}

// ---------------------------------------------------------------------------------------
// A key not found.

struct NotFoundCase {
    bool nearOn, bellOn;
};

class NotFound : public KeyTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(NotFound, PointerAndBell) {
    const NotFoundCase& c = GetParam();
    host->set("NEAR", c.nearOn);
    host->set("BELL", c.bellOn);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("b");
    EXPECT_EQ(host->recno(), Record("BAKER"));
    EXPECT_EQ(host->key('z'), 1);
    EXPECT_FALSE(Found());
    EXPECT_EQ(Searched(), "BZ");
    if (c.nearOn) {
        EXPECT_EQ(host->recno(), Record("Baker")) << "where the seek left it: the next higher key";
        EXPECT_EQ(host->count(kHostGoToRecord), 0);
    } else {
        EXPECT_EQ(host->recno(), Record("BAKER")) << "back where it was";
        auto back = host->calls(kHostGoToRecord);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->argA, 0xFFFFFFFFu);
        EXPECT_EQ(back[0]->argB, static_cast<uint32_t>(Record("BAKER")));
    }
    EXPECT_EQ(host->bells, c.bellOn && !c.nearOn ? 1 : 0);
    // The bell comes before the pointer goes back.
    if (c.bellOn && !c.nearOn) {
        size_t bell = 0, back = 0;
        for (size_t i = 0; i < host->log.size(); i++) {
            if (host->log[i].service == kHostPutChar) bell = i;
            if (host->log[i].service == kHostGoToRecord) back = i;
        }
        EXPECT_LT(bell, back);
        EXPECT_EQ(host->calls(kHostPutChar)[0]->argA, 7u);
    }
    // NEAR on, no key above the sought one: the pointer ends at end of file.
    if (c.nearOn) {
        host->key(8);
        host->key(8);
        host->key('~');
        EXPECT_TRUE(host->eof());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, NotFound,
                         ::testing::Values(NotFoundCase{false, false}, NotFoundCase{false, true},
                                           NotFoundCase{true, false}, NotFoundCase{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.nearOn ? "NearOn" : "NearOff") +
                                    (info.param.bellOn ? "BellOn" : "BellOff");
                         });

// A character typed at the key length is dropped; the unchanged key is sought again,
// and the bell sounds again when it is not found.
TEST_F(KeyTest, CharacterAtTheLimitIsDroppedAndTheKeySoughtAgain) {
    host->set("BELL", true);
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(2)});
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("bz");
    EXPECT_EQ(host->bells, 1);
    EXPECT_EQ(host->key('x'), 1);
    EXPECT_EQ(LastSought(), "BZ");
    EXPECT_EQ(host->bells, 2);
    EXPECT_EQ(host->key(8), 1);
    EXPECT_EQ(LastSought(), "B");
}

// ---------------------------------------------------------------------------------------
// Suspension.

TEST_F(KeyTest, SuspendedKeysReachTheHostUntouched) {
    host->setVar("_VDBLCLICK", Value::Number(1));
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text("Customers")}));
    host->type("b");
    call("VELASUSP");
    int seeks = Seeks();
    int titles = host->count(kHostWindowTitle);
    host->keysToHost.clear();
    for (uint32_t key : {uint32_t{'r'}, 27u, 23u, 8542u, 0x2019u, 339u, 8u}) EXPECT_EQ(host->key(key), 0) << key;
    EXPECT_EQ(host->keysToHost.size(), 7u);
    EXPECT_EQ(Seeks(), seeks);
    EXPECT_EQ(host->count(kHostWindowTitle), titles) << "not even the title is asked for";
    EXPECT_TRUE(host->handlerActive());
    call("VELAGO");
    host->type("r");
    EXPECT_EQ(LastSought(), "BR") << "the key as the suspension left it";
    // Suspended across a pause: VELAGO finds the key back at its prefix.
    call("VELASUSP");
    host->idle();
    host->now += 901;
    host->idle();
    call("VELAGO");
    host->type("c");
    EXPECT_EQ(LastSought(), "C");
}

// ---------------------------------------------------------------------------------------
// Other event kinds, and the incoming argA.

TEST_F(KeyTest, OtherEventKindsAreIgnored) {
    ASSERT_TRUE(Start({Arg::Text("U")}));
    size_t logSize = host->log.size();
    for (uint16_t kind : {1, 2, 16, 18, 0xFFFF}) {
        EXPECT_EQ(host->event(kind, 'b', 0, 0x55), 0) << kind;
    }
    EXPECT_EQ(host->log.size(), logSize);
    EXPECT_EQ(host->event(kEventKey, 'b', 0, 0x55), 1) << "argA is not used";
    EXPECT_EQ(host->event(kEventIdle, 0, 0, 0x55), 0);
}

// ---------------------------------------------------------------------------------------
// The calc key type: right-justified to the key length for the seek, typed on unpadded.

class CalcKeyTest : public KeyTest {
protected:
    void SetUp() override {
        KeyTest::SetUp();
        host->useTable({"      1234", "       123", "        12", "         1", "ABC"});
    }
};

TEST_F(CalcKeyTest, KeyIsPaddedToTheKeyLength) {
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(10)});
    ASSERT_TRUE(Start());
    host->type("1");
    EXPECT_EQ(LastSought(), "         1");
    EXPECT_EQ(host->recno(), 4);
    host->type("23");
    EXPECT_EQ(LastSought(), "       123");
    EXPECT_EQ(host->calls(kHostSeek).back()->text.size(), 10u);
    EXPECT_EQ(Searched(), "       123");
    EXPECT_EQ(host->recno(), 2);
    host->type("4");
    EXPECT_EQ(LastSought(), "      1234") << "typing went on from the unpadded key";
    EXPECT_EQ(host->recno(), 1);
    host->key(8);
    EXPECT_EQ(LastSought(), "       123");
    host->key(8);
    host->key(8);
    host->key(8);
    int seeks = Seeks();
    host->key(8);
    EXPECT_EQ(Seeks(), seeks) << "an empty key is not sought";
}

// A key text not shorter than the key length is not padded; only keyLength characters
// are sought, while VELASEARCH reports the whole text.
TEST_F(CalcKeyTest, LongerKeyIsSoughtAtTheKeyLength) {
    call("VELAPERS", {Arg::Text("CALC")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(3)});
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("ABCDE")}));
    host->type("f");
    EXPECT_EQ(LastSought(), "ABC");
    EXPECT_EQ(Searched(), "ABCDE") << "nothing stored beyond the key length";
    EXPECT_EQ(host->recno(), 5);
    EXPECT_TRUE(Found());
}

// A typed key whose low byte is 0 ends the key text: the calc key is padded from the
// text before it, and typing after it changes nothing that is sought.
TEST_F(CalcKeyTest, TypedZeroByteEndsTheText) {
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(10)});
    ASSERT_TRUE(Start());
    host->type("1");
    host->key(256);  // not in the key table: typed as its low byte, 0
    EXPECT_EQ(LastSought(), "         1");
    host->type("2");
    EXPECT_EQ(LastSought(), "         1");
    EXPECT_EQ(host->recno(), 4);
    host->key(8);
    host->key(8);
    host->type("2");
    EXPECT_EQ(LastSought(), "        12") << "Backspace took the zero byte away";
}

TEST_F(CalcKeyTest, EightWideKeyAB) {
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(8)});
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("ab");
    EXPECT_EQ(Searched(), "      AB");
    call("VELAPERS", {Arg::Text("standard")});
    host->type("c");
    EXPECT_EQ(Searched(), "ABC") << "the next keystroke uses the new key type";
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------
// A host program that starts a new search (or ends this one) while the host serves one
// of the keystroke's requests: the interrupted keystroke ends quietly and touches
// neither the released key buffer nor the new search. Under the sanitizers a write into
// the old buffer would show.
struct NestedCase {
    const char* name;
    uint32_t service;   // the keystroke's request during which the program acts
    bool calc;
    bool restart;       // VELAINIT; else VELACANC
};

class NestedDuringAKeystroke : public KeyTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedDuringAKeystroke, LeavesTheLaterCallsSearch) {
    const NestedCase& c = GetParam();
    if (c.calc) {
        call("VELAPERS", {Arg::Text("calc")});
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(10)});
    }
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")}));
    host->type("ab");
    bool done = false;
    vhost::Outcome nested;
    host->onService = [&](ServiceRequest& r) {
        if (r.service != c.service || done) return;
        done = true;
        nested = c.restart ? host->call("VELAINIT", {Arg::Text("U")}) : host->call("VELACANC");
    };
    host->key('c');
    host->onService = nullptr;
    ASSERT_TRUE(done);
    EXPECT_FALSE(nested.raised);
    EXPECT_FALSE(host->lastEventOutcome.raised);
    EXPECT_EQ(host->handlerActive(), c.restart);
    EXPECT_EQ(host->libraryBlocks(), c.restart ? 1 : 0) << "the new key buffer, or nothing";
    if (c.restart) {
        host->type("d");
        EXPECT_EQ(LastSought(), c.calc ? "         D" : "D") << "the new search starts from its own empty key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NestedDuringAKeystroke,
    ::testing::Values(NestedCase{"RestartInTheTitleRequest", kHostWindowTitle, false, true},
                      NestedCase{"RestartInTheConversion", kHostNameIndex, false, true},
                      NestedCase{"CancelInTheConversion", kHostNameIndex, false, false},
                      NestedCase{"RestartInTheDisplay", kHostSetCursor, false, true},
                      NestedCase{"RestartInTheRecordPosition", kHostRecordPosition, true, true},
                      NestedCase{"RestartInTheCalcSeek", kHostSeek, true, true},
                      NestedCase{"CancelInTheCalcSeek", kHostSeek, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------
// The host raises an error of its own while it serves a keystroke's request, with the
// key buffer or the title filter text locked: the keystroke ends there, the search goes
// on, and no block of the library's stays locked.
struct HostError {
    uint32_t service;
    const char* next;   // the key sought at the next keystroke
};

void PrintTo(const HostError& c, std::ostream* out) { *out << "service " << c.service; }

class HostErrorDuringAKeystroke : public KeyTest, public ::testing::WithParamInterface<HostError> {};

TEST_P(HostErrorDuringAKeystroke, LeavesNoBlockLocked) {
    const HostError& c = GetParam();
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")}));
    host->faults = {{c.service, "", 1, vhost::Fault::kRaise, 77}};
    host->key('b');
    host->faults.clear();
    EXPECT_TRUE(host->lastEventOutcome.raised);
    EXPECT_EQ(host->lastEventOutcome.errorNumber, 77u);
    int library = 0;
    for (uint32_t i = 1; i < host->handles()->capacity; i++) {
        uint32_t ref = host->handles()->slots[i];
        if (ref == 0 || host->handleTag(i) != kLibraryTag) continue;
        library++;
        EXPECT_EQ(probe::BlockLocks(ref), 0u) << "block " << i;
    }
    EXPECT_EQ(library, 2) << "the key buffer and the title text";
    host->key('r');
    EXPECT_EQ(LastSought(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Requests, HostErrorDuringAKeystroke,
                         ::testing::Values(HostError{kHostWindowTitle, "R"},  // before the key is typed
                                           HostError{kHostSetCursor, "BR"},
                                           HostError{kHostRecordPosition, "BR"},
                                           HostError{kHostSeek, "BR"}),
                         [](const auto& info) { return "Service" + std::to_string(info.param.service); });

}  // namespace
