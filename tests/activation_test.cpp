// VELAINIT: its four parameters by value and by reference, the exit key,
// the reset interval, the host settings TALK, NEAR and BELL, and every error it can
// end with. After each error no search is running and the HandleTable is as before.
#include "search_fixture.h"

#include <functional>
#include <iterator>

namespace {

using vhost::Fault;

class ActivationTest : public SearchTest {};

// The first activation with no parameters: case mode 'A', an empty prefix, no title
// filter, exit key 23, no display; the sources are read in their fixed order.
TEST_F(ActivationTest, FirstActivationWithoutParameters) {
    ASSERT_TRUE(Start());
    struct Step { uint32_t service; const char* text; };
    const Step expected[] = {
        {kHostNameIndex, "_VEXITKEY"}, {kHostNameIndex, "_VDBLCLICK"},
        {kHostEvaluate, "_DBLCLICK"},  {kHostEvaluate, "SET('TALK')"},
        {kHostEvaluate, "SET('NEAR')"}, {kHostEvaluate, "SET('BELL')"},
        {kHostActivateHandler, ""},
    };
    ASSERT_EQ(host->log.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(host->log[i].service, expected[i].service) << i;
        EXPECT_EQ(host->log[i].text, expected[i].text) << i;
    }
    const vhost::LoggedService& activate = host->log.back();
    EXPECT_EQ(activate.argA, host->handlerRoutine());
    EXPECT_EQ(activate.argB, 1u);
    EXPECT_EQ(activate.argC, reinterpret_cast<uint32_t>(reinterpret_cast<void*>(host->entry())))
        << "the events come back through the exported entry";
    EXPECT_EQ(host->libraryBlocks(), 1) << "the key buffer alone";
    EXPECT_EQ(host->copyBlocks(), 0) << "the three settings' texts were released";
    EXPECT_TRUE(host->libraryWindows().empty());

    // 'A': as typed; no prefix; Ctrl+F1 swallowed with 8542 (no title filter).
    EXPECT_EQ(host->key('b'), 1);
    EXPECT_EQ(host->key('A'), 1);
    EXPECT_EQ(LastSought(), "bA");
    EXPECT_EQ(host->key(8542), 8542);
    EXPECT_EQ(host->count(kHostWriteText), 0) << "no display";
    EXPECT_EQ(host->key(23), 0);
    EXPECT_FALSE(host->handlerActive()) << "23 is the exit key";
}

// The case-mode letter in either case; the typed keys "bRo" become the key.
struct CaseModeCase {
    const char* letter;
    const char* key;
};

class CaseModeLetter : public ActivationTest, public ::testing::WithParamInterface<CaseModeCase> {};

TEST_P(CaseModeLetter, ConvertsTheTypedKeys) {
    ASSERT_TRUE(Start({Arg::Text(GetParam().letter)}));
    host->type("bRo");
    EXPECT_EQ(Searched(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Letters, CaseModeLetter,
                         ::testing::Values(CaseModeCase{"A", "bRo"}, CaseModeCase{"a", "bRo"},
                                           CaseModeCase{"L", "bro"}, CaseModeCase{"l", "bro"},
                                           CaseModeCase{"P", "Bro"}, CaseModeCase{"p", "Bro"},
                                           CaseModeCase{"U", "BRO"}, CaseModeCase{"u", "BRO"}));

// Anything else is refused, by value and by reference; no search runs afterwards.
TEST_F(ActivationTest, CaseModeRefused) {
    for (const char* letter : {"", "AB", "uu", "X", "*", " ", "\xE4"}) {
        for (bool byReference : {false, true}) {
            SCOPED_TRACE(std::string("'") + letter + (byReference ? "' by reference" : "' by value"));
            host->setVar("m.mode", Value::Text(letter));
            TableState before = StateOf(host->handles());
            auto outcome = call("VELAINIT", {byReference ? Arg::Ref("m.mode") : Arg::Text(letter),
                                             Arg::Text("x"), Arg::Text("Label"), Arg::Text("Customers")});
            EXPECT_TRUE(outcome.userError);
            EXPECT_EQ(outcome.errorMessage, "First parm must be U, L, A, or P");
            EXPECT_TRUE(NoSearchLeft());
            EXPECT_TRUE(StateOf(host->handles()) == before);
        }
    }
}

// The four parameters by value or all by reference: the same search. Loaded copies are
// released once copied and read from the last parameter to the first; value texts stay
// the host's, untouched.
class ParameterPassing : public ActivationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParameterPassing, GiveTheSameSearch) {
    bool byReference = GetParam();
    host->setVar("m.mode", Value::Text("u"));
    host->setVar("m.prefix", Value::Text("S"));
    host->setVar("m.label", Value::Text("Name:"));
    host->setVar("m.title", Value::Text("Customers"));
    std::vector<Arg> args;
    if (byReference) {
        args = {Arg::Ref("m.mode"), Arg::Ref("m.prefix"), Arg::Ref("m.label"), Arg::Ref("m.title")};
    } else {
        args = {Arg::Text("u"), Arg::Text("S"), Arg::Text("Name:"), Arg::Text("Customers")};
    }
    ASSERT_TRUE(Start(args));
    EXPECT_EQ(host->copyBlocks(), 0);
    EXPECT_EQ(host->libraryBlocks(), 2) << "the key buffer and the title text";
    if (byReference) {
        std::vector<std::string> loads;
        for (auto* load : host->calls(kHostLoadVariable)) loads.push_back(load->text);
        EXPECT_EQ(loads, (std::vector<std::string>{"M.TITLE", "M.LABEL", "M.PREFIX", "M.MODE"}));
    } else {
        for (size_t i = 0; i < args.size(); i++) EXPECT_EQ(host->paramTextAfterCall(i), args[i].value.text);
    }
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->line(0).substr(0, 5), "Name:");
    host->type("mi");
    EXPECT_EQ(Searched(), "SMI");
    EXPECT_EQ(host->recno(), Record("SMITH"));
    EXPECT_EQ(host->key(8542), 0) << "a title filter is in force";
}

INSTANTIATE_TEST_SUITE_P(ByValueAndByReference, ParameterPassing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByReference" : "ByValue"; });

// Parameters are read from the last to the first: a bad title is reported before a bad
// case mode.
TEST_F(ActivationTest, ParametersAreReadFromTheLast) {
    auto outcome = call("VELAINIT", {Arg::Text("X"), Arg::Text(""), Arg::Text(""), Arg::Integer(3)});
    EXPECT_FALSE(outcome.userError);
    EXPECT_EQ(outcome.errorNumber, kErrorParamType);
    EXPECT_TRUE(NoSearchLeft());
}

// design.md 3, item 2: an activation without a prefix or label starts with none; the
// texts of the previous activation are never reused. Without a first parameter the
// case mode carries over.
TEST_F(ActivationTest, AbsentPrefixAndLabelAreEmpty) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("SM"), Arg::Text("Customer name:")}));
    host->type("y");
    EXPECT_EQ(Searched(), "SMY");
    host->set("TALK", true);
    host->log.clear();
    ASSERT_TRUE(Start());
    auto opened = host->calls(kHostOpenWindow);
    ASSERT_EQ(opened.size(), 1u);
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->left, 60) << "no label width";
    EXPECT_EQ(host->count(kHostWriteText), 0) << "no label written";
    host->type("b");
    EXPECT_EQ(Searched(), "B") << "no prefix, case mode U kept";
    EXPECT_EQ(own->line(0).substr(0, 2), "B ");

    // With only a case mode: still no prefix.
    ASSERT_TRUE(Start({Arg::Text("L")}));
    host->type("B");
    EXPECT_EQ(Searched(), "b");
}

// The label picks the display; TALK ON turns "no display" into an own window.
struct LabelCase {
    const char* label;
    bool talk;
    int mode;                 // 1 none, 2 own window, 3 inline
    const char* labelShown;   // own window: the label text at column 0
};

class LabelChoosesTheDisplay : public ActivationTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelChoosesTheDisplay, AsTheSpecificationSays) {
    const LabelCase& c = GetParam();
    host->set("TALK", c.talk);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(c.label)}));
    EXPECT_EQ(host->count(kHostOpenWindow), c.mode == 2 ? 1 : 0);
    EXPECT_EQ(host->count(kHostCurrentWindow), c.mode == 3 ? 1 : 0);
    host->type("b");
    if (c.mode == 1) {
        EXPECT_EQ(host->count(kHostWriteText), 0);
    } else if (c.mode == 2) {
        vhost::Window* own = host->openLibraryWindow();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->line(0).substr(0, std::string(c.labelShown).size() + 1), std::string(c.labelShown) + "B");
    } else {
        EXPECT_EQ(host->window(browse).line(0).substr(0, 2), "B ");
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelChoosesTheDisplay,
                         ::testing::Values(LabelCase{"", false, 1, ""}, LabelCase{"", true, 2, ""},
                                           LabelCase{"*", false, 3, ""}, LabelCase{"*", true, 3, ""},
                                           LabelCase{"**", false, 2, "**"}, LabelCase{"Find", true, 2, "Find"},
                                           LabelCase{" ", false, 2, " "}));

// An empty title is held until the close but puts no filter in force.
TEST_F(ActivationTest, EmptyTitleIsHeldWithoutAFilter) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text("")}));
    EXPECT_EQ(host->libraryBlocks(), 2);
    host->openWindow("Anything");
    EXPECT_EQ(host->key(8542), 8542);
    EXPECT_EQ(host->key('b'), 1);
    EXPECT_EQ(host->count(kHostWindowTitle), 0) << "no title is ever asked for";
    call("VELACANC");
    EXPECT_EQ(host->libraryBlocks(), 0);
}

// The exit key from _VEXITKEY (design.md 3, item 7: 'N' real, 'I' integer, anything
// else not a number, 0, and a text copy is freed). Pressing it ends the search and the
// host gets Ctrl+W.
struct ExitKeyCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
    uint32_t exitKey;
};

class ExitKeyFromVariable : public ActivationTest, public ::testing::WithParamInterface<ExitKeyCase> {};

TEST_P(ExitKeyFromVariable, EndsTheSearch) {
    GetParam().setUp(*host);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    EXPECT_EQ(host->copyBlocks(), 0);
    uint32_t exitKey = GetParam().exitKey;
    if (exitKey != 23) {
        EXPECT_EQ(host->key(23), 1) << "23 is typed when it is not the exit key";
        EXPECT_TRUE(host->handlerActive());
    }
    EXPECT_EQ(host->key(exitKey, 0x1000), 0) << "modifiers are not looked at";
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(EventKeyCode(), 23u);
    EXPECT_EQ(EventModifiers(), 0x2000u);
    EXPECT_EQ(host->libraryBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExitKeyFromVariable,
    ::testing::Values(
        ExitKeyCase{"Missing", [](vhost::Host&) {}, 23},
        ExitKeyCase{"NameKnownVariableReleased",
                    [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(27)); h.releaseVar("_VEXITKEY"); }, 23},
        ExitKeyCase{"Zero", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(0)); }, 23},
        ExitKeyCase{"Truncated", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(27.9)); }, 27},
        ExitKeyCase{"Negative", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(-3.7)); }, 0xFFFFFFFDu},
        ExitKeyCase{"Integer", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Integer(315)); }, 315},
        ExitKeyCase{"Text", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Text("27")); }, 23},
        ExitKeyCase{"Logical", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Logical(true)); }, 23},
        ExitKeyCase{"Huge", [](vhost::Host& h) { h.setVar("_VEXITKEY", Value::Number(1e300)); }, 0x7FFFFFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset interval, measured: the key returns to its prefix when an idle event comes
// more than the interval after the first idle event that followed the last key.
constexpr uint64_t kNever = ~uint64_t{0};

struct IntervalCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
    uint64_t interval;   // kNever: no pause resets
};

class ResetInterval : public ActivationTest, public ::testing::WithParamInterface<IntervalCase> {
protected:
    // A fresh search; 'b' typed, then a pause of `units`, then 'c': was the key reset?
    bool ResetsAfter(uint64_t units) {
        EXPECT_TRUE(Start());
        host->key('b');
        host->idle();
        host->now += units;
        host->idle();
        host->key('c');
        return LastSought() == "c";
    }
};

TEST_P(ResetInterval, IsMeasuredInEventTime) {
    host->dblclick = 0.4;  // 360 units, so that the fallback shows
    GetParam().setUp(*host);
    uint64_t interval = GetParam().interval;
    if (interval == kNever) {
        EXPECT_FALSE(ResetsAfter(uint64_t{1} << 62));
    } else {
        EXPECT_FALSE(ResetsAfter(interval)) << "a pause of exactly the interval";
        EXPECT_TRUE(ResetsAfter(interval + 1));
    }
    EXPECT_EQ(host->copyBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ResetInterval,
    ::testing::Values(
        IntervalCase{"NoVDblClickUsesDblClick", [](vhost::Host&) {}, 360},
        IntervalCase{"HalfASecond", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(0.5)); }, 450},
        IntervalCase{"Zero", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(0)); }, 0},
        IntervalCase{"ElevenAndAHalf", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(11.5)); }, 10350},
        // 11.11 s is 9999 units, the unset value: _DBLCLICK is used (double precision).
        IntervalCase{"ExactlyTheUnsetValue", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(11.11)); }, 360},
        IntervalCase{"TruncatedToTheUnsetValue", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(11.111)); }, 360},
        IntervalCase{"Integer", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Integer(2)); }, 1800},
        IntervalCase{"TextIsNoNumber", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Text("0.5")); }, 360},
        IntervalCase{"LogicalIsNoNumber", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Logical(true)); }, 360},
        IntervalCase{"DblClickInteger",
                     [](vhost::Host& h) { h.setExpression("_DBLCLICK", Value::Integer(1)); }, 900},
        IntervalCase{"Negative", [](vhost::Host& h) { h.setVar("_VDBLCLICK", Value::Number(-1)); }, kNever}),
    [](const auto& info) { return std::string(info.param.name); });

// NEAR and BELL are taken at activation: a later change of the setting does nothing
// until the next VELAINIT, which takes them afresh.
TEST_F(ActivationTest, NearAndBellAreReadOncePerActivation) {
    host->set("BELL", true);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->set("BELL", false);
    host->type("bz");   // BAKER, then "BZ" is not found
    EXPECT_EQ(host->recno(), Record("BAKER")) << "NEAR off: the pointer went back";
    EXPECT_EQ(host->bells, 1) << "BELL was ON at activation";
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("bz");
    EXPECT_EQ(host->bells, 1) << "BELL OFF at this activation";

    // NEAR ON at activation: the pointer stays where the failed seek left it, here at
    // the end of file, as the host's setting of the moment (OFF) has it.
    host->set("NEAR", true);
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->set("NEAR", false);
    host->go(1);
    host->type("bz");
    EXPECT_TRUE(host->eof());
    // The next activation takes NEAR OFF: the pointer goes back again.
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->go(1);
    host->type("bz");
    EXPECT_EQ(host->recno(), Record("BAKER"));
}

// A running search with an own window is ended before the new one is built: handler
// deactivated, texts released, window taken away, all before anything new is read.
TEST_F(ActivationTest, SecondActivationEndsTheFirstBeforeBuilding) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("B"), Arg::Text("Find:"), Arg::Text("Customers")}));
    uint32_t firstId = host->handlerId();
    uint32_t firstWindow = host->openLibraryWindow()->handle;
    host->log.clear();
    ASSERT_TRUE(Start({Arg::Text("L"), Arg::Text(""), Arg::Text("Again:")}));
    ASSERT_GE(host->log.size(), 3u);
    EXPECT_EQ(host->log[0].service, kHostDeactivateHandler);
    EXPECT_EQ(host->log[0].argA, firstId);
    EXPECT_EQ(host->log[1].service, kHostWindowState);
    EXPECT_EQ(host->log[1].argA, firstWindow);
    EXPECT_EQ(host->log[1].argB, kWindowRemove);
    EXPECT_EQ(host->log[2].service, kHostNameIndex) << "then the new search is read";
    EXPECT_TRUE(host->window(firstWindow).removed);
    EXPECT_EQ(host->libraryBlocks(), 1) << "the first key buffer and title were released";
    EXPECT_NE(host->handlerId(), firstId);
}

// A suspension is undone by the activation; the key table still answers.
TEST_F(ActivationTest, ActivationResumesKeyHandling) {
    call("VELASUSP");
    ASSERT_TRUE(Start({Arg::Text("U")}));
    EXPECT_EQ(host->key('b'), 1);
}

// ---------------------------------------------------------------------------------------
// Every way VELAINIT can fail. Each case runs with no search before it and with a
// running search that has an own window; afterwards no search runs, nothing of the
// library's is in the HandleTable, which is exactly as before, and keys reach the host.

struct FailureCase {
    const char* name;
    std::function<void(vhost::Host&)> setUp;
    std::vector<Arg> args;
    uint32_t number;        // 0: a user error
    const char* message;
};

const std::string kLongPrefix(251, 'p');

class ActivationFailure : public ActivationTest,
                          public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {};

TEST_P(ActivationFailure, LeavesNoSearchAndNoHandle) {
    const FailureCase& c = std::get<0>(GetParam());
    bool searchRunning = std::get<1>(GetParam());
    host->setVar("m.text", Value::Text("U"));
    host->setVar("m.number", Value::Number(1));
    host->setVar("m.long", Value::Text(kLongPrefix));
    TableState before = StateOf(host->handles());
    uint32_t previousId = 0;
    vhost::Window* previous = nullptr;
    if (searchRunning) {
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Old:"), Arg::Text("Customers")}));
        host->type("b");
        previousId = host->handlerId();
        previous = host->openLibraryWindow();
    }
    host->deactivatedIds.clear();
    c.setUp(*host);

    vhost::Outcome outcome = call("VELAINIT", c.args);
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.dispatchResult, 0);
    if (c.number == 0) {
        EXPECT_TRUE(outcome.userError);
        EXPECT_EQ(outcome.errorMessage, c.message);
    } else {
        EXPECT_FALSE(outcome.userError);
        EXPECT_EQ(outcome.errorNumber, c.number);
    }
    EXPECT_TRUE(NoSearchLeft());
    EXPECT_TRUE(StateOf(host->handles()) == before) << "the HandleTable is back as it was";
    if (searchRunning) {
        EXPECT_TRUE(previous->removed);
        ASSERT_FALSE(host->deactivatedIds.empty());
        EXPECT_EQ(host->deactivatedIds.front(), previousId);
        for (uint32_t id : host->deactivatedIds) EXPECT_EQ(id, previousId) << "only the old id";
    }
    EXPECT_EQ(Searched(), "") << "lastSearch was emptied";
    host->keysToHost.clear();
    EXPECT_EQ(host->key('b'), 0);
    EXPECT_EQ(host->keysToHost.size(), 1u);
}

void Nothing(vhost::Host&) {}

Fault Returning(uint32_t service, const char* match, int32_t value) {
    return Fault{service, match, 0, Fault::kReturn, static_cast<uint32_t>(value)};
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActivationFailure,
    ::testing::Combine(
        ::testing::Values(
            FailureCase{"FiveParameters", Nothing,
                        {Arg::Text("U"), Arg::Text(""), Arg::Text(""), Arg::Text(""), Arg::Text("")},
                        0, "usage: =Vela([U/L/A[,prefix][,prefix]]"},
            FailureCase{"CaseModeNotText", Nothing, {Arg::Integer(1)}, kErrorParamType, ""},
            FailureCase{"PrefixNotText", Nothing, {Arg::Text("U"), Arg::Number(2)}, kErrorParamType, ""},
            FailureCase{"LabelNotText", Nothing, {Arg::Text("U"), Arg::Text("B"), Arg::Logical(true)},
                        kErrorParamType, ""},
            FailureCase{"TitleNotText", Nothing,
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Integer(4)}, kErrorParamType, ""},
            FailureCase{"TitleByReferenceToANumber", Nothing,
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Ref("m.number")}, kErrorParamType, ""},
            // design.md 3, item 6: a failed load of a by-reference parameter raises its number.
            FailureCase{"PrefixByReferenceNotLoaded", Nothing,
                        {Arg::Text("U"), Arg::Ref("m.missing")}, 12, ""},
            FailureCase{"LabelLoadFails",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostLoadVariable, "M.TEXT", 43)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Ref("m.text")}, 43, ""},
            FailureCase{"CaseModeByReferenceRefused",
                        [](vhost::Host& h) { h.setVar("m.text", Value::Text("Q")); },
                        {Arg::Ref("m.text"), Arg::Text("B"), Arg::Text("L"), Arg::Text("T")},
                        0, "First parm must be U, L, A, or P"},
            // design.md 3, item 3: a prefix of 251 characters ends the search.
            FailureCase{"PrefixOf251", Nothing, {Arg::Text("U"), Arg::Text(kLongPrefix), Arg::Text("L")},
                        0, "VelaInit: prefix can not exceed 250"},
            FailureCase{"PrefixOf251ByReference", Nothing,
                        {Arg::Text("U"), Arg::Ref("m.long"), Arg::Text("L"), Arg::Text("T")},
                        0, "VelaInit: prefix can not exceed 250"},
            FailureCase{"ExitKeyLoadFails",
                        [](vhost::Host& h) {
                            h.setVar("_VEXITKEY", Value::Number(27));
                            h.faults.push_back(Returning(kHostLoadVariable, "_VEXITKEY", 43));
                        },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")}, 43, ""},
            FailureCase{"VDblClickLoadFails",
                        [](vhost::Host& h) {
                            h.setVar("_VDBLCLICK", Value::Number(1));
                            h.faults.push_back(Returning(kHostLoadVariable, "_VDBLCLICK", 31));
                        },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")}, 31, ""},
            FailureCase{"DblClickFails",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostEvaluate, "_DBLCLICK", -5)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")},
                        static_cast<uint32_t>(-5), ""},
            FailureCase{"TalkFails",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostEvaluate, "SET('TALK')", -6)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")},
                        static_cast<uint32_t>(-6), ""},
            FailureCase{"NearFailsWithTheWindowOpen",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostEvaluate, "SET('NEAR')", -7)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")},
                        static_cast<uint32_t>(-7), ""},
            FailureCase{"BellFailsWithTheWindowOpen",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostEvaluate, "SET('BELL')", -8)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("Find"), Arg::Text("T")},
                        static_cast<uint32_t>(-8), ""},
            FailureCase{"BellFailsInline",
                        [](vhost::Host& h) { h.faults.push_back(Returning(kHostEvaluate, "SET('BELL')", -8)); },
                        {Arg::Text("U"), Arg::Text("B"), Arg::Text("*"), Arg::Text("T")},
                        static_cast<uint32_t>(-8), ""}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_SearchRunning" : "_NoSearch");
    });

// A parameter count below 0, which no host program can make: the usage error.
TEST_F(ActivationTest, NegativeParameterCount) {
    EntryRequest request{};
    request.op = kOpCallFunction;
    request.routine = reinterpret_cast<uint32_t>(host->routine("VELAINIT"));
    reinterpret_cast<ParamBlock*>(request.area)->count = -1;
    EXPECT_EQ(host->dispatch(request), 0);
    ASSERT_EQ(host->errors.size(), 1u);
    EXPECT_EQ(host->errors[0].errorMessage, "usage: =Vela([U/L/A[,prefix][,prefix]]");
    EXPECT_TRUE(NoSearchLeft());
}

// AllocHandle failing, reached with a small HandleTable: for the key buffer, for a
// text copy, and for a text copy while a loaded by-reference text is held (released).
struct FullTableCase {
    const char* name;
    uint16_t capacity;
    std::vector<Arg> args;
};

class FullHandleTable : public ::testing::TestWithParam<FullTableCase> {};

TEST_P(FullHandleTable, Raises182AndReleasesEverything) {
    vhost::HostOptions options;
    options.handleCapacity = GetParam().capacity;
    vhost::Host host(options);
    host.setVar("m.title", Value::Text("Customers"));
    TableState before = StateOf(host.handles());
    vhost::Outcome outcome = host.call("VELAINIT", GetParam().args);
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.errorNumber, kErrorHandle);
    EXPECT_FALSE(host.handlerActive());
    EXPECT_EQ(host.libraryBlocks(), 0);
    EXPECT_EQ(host.copyBlocks(), 0);
    EXPECT_TRUE(StateOf(host.handles()) == before);
}

// Slots: the host's value texts come first, then the library's copies (title, label,
// prefix) and the key buffer. A capacity of n gives slots 1 to n-1.
INSTANTIATE_TEST_SUITE_P(
    Capacities, FullHandleTable,
    ::testing::Values(
        FullTableCase{"KeyBuffer", 2, {Arg::Text("U")}},
        FullTableCase{"KeyBufferAfterTheCopies", 8,
                      {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Text("T")}},
        FullTableCase{"TitleCopy", 5, {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Text("T")}},
        FullTableCase{"PrefixCopy", 7, {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Text("T")}},
        FullTableCase{"TitleCopyWhileTheLoadedTitleIsHeld", 5,
                      {Arg::Text("U"), Arg::Text("B"), Arg::Text("L"), Arg::Ref("m.title")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
