// VELAPERS: the key type and the key length, its messages, and what it
// does to the host's block of the type text: one byte longer and lowered, resized
// before it is locked (design.md 3, item 12), unlocked and a loaded copy freed before
// any raise (item 11).
#include "block_probe.h"
#include "search_fixture.h"

namespace {

class PersonalityTest : public SearchTest {
protected:
    void TearDown() override {
        host->onParamText = nullptr;
        call("VELAPERS", {Arg::Text("standard")});
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
        SearchTest::TearDown();
    }
    // The key a fresh search seeks after "abcdefgh" is typed in mode 'U': it shows the
    // key length and the key type in force.
    std::string KeyShape() {
        EXPECT_TRUE(Start({Arg::Text("U")}));
        host->type("abcdefgh");
        return LastSought();
    }
};

TEST_F(PersonalityTest, DefaultsAtLoad) {
    EXPECT_EQ(KeyShape(), "ABCDEFGH");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(3)});
    call("VELAPERS", {Arg::Text("calc")});
    EXPECT_EQ(KeyShape(), "ABC");
    // A library loaded afresh starts with the standard type and 250.
    host.reset();
    host = std::make_unique<vhost::Host>();
    host->useTable(Names());
    EXPECT_EQ(KeyShape(), "ABCDEFGH");
}

TEST_F(PersonalityTest, SettingsTakeEffect) {
    struct Step { std::vector<Arg> args; const char* shape; };
    const Step steps[] = {
        {{Arg::Text("keylen"), Arg::Integer(5)}, "ABCDE"},
        {{Arg::Text("Calc")}, "ABCDE"},
        {{Arg::Text("KEYLEN"), Arg::Integer(10)}, "  ABCDEFGH"},
        {{Arg::Text("STANDARD")}, "ABCDEFGH"},
        {{Arg::Text("calc"), Arg::Integer(5)}, "  ABCDEFGH"},   // the 5 is fetched, not used
        {{Arg::Text("Standard"), Arg::Integer(-9)}, "ABCDEFGH"},
        {{Arg::Text("KeyLen"), Arg::Integer(1)}, "A"},
        {{Arg::Text("keylen"), Arg::Integer(250)}, "ABCDEFGH"},
    };
    for (const Step& step : steps) {
        auto outcome = call("VELAPERS", step.args);
        EXPECT_FALSE(outcome.raised) << outcome.errorMessage;
        EXPECT_FALSE(outcome.returned) << "no result";
        EXPECT_EQ(KeyShape(), step.shape) << step.args[0].value.text;
    }
    call("VELAPERS", {Arg::Text("calc")});
    EXPECT_EQ(KeyShape(), std::string(242, ' ') + "ABCDEFGH") << "calc pads to 250";
}

// A change in the middle of a search applies at the next keystroke, and the settings
// outlive VELACANC and the next VELAINIT.
TEST_F(PersonalityTest, ChangeInTheMiddleAndAcrossActivations) {
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("abc");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(4)});
    host->type("def");
    EXPECT_EQ(LastSought(), "ABCD");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(2)});
    host->key(8);
    EXPECT_EQ(LastSought(), "ABC") << "a longer key is kept, and shortened by Backspace";
    host->type("x");
    EXPECT_EQ(LastSought(), "ABC");
    call("VELAPERS", {Arg::Text("calc")});
    call("VELACANC");
    EXPECT_EQ(KeyShape(), "AB");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(6)});
    EXPECT_EQ(KeyShape(), "ABCDEF");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(9)});
    EXPECT_EQ(KeyShape(), " ABCDEFGH");
}

// Every refusal. The settings keep their values (key length 5, standard); only a
// parameter of the wrong type (901) or a failed load ends the running search.
struct Refusal {
    const char* name;
    std::vector<Arg> args;
    uint32_t number;        // 0: a user error with `message`
    std::string message;
};

class VelaPersRefuses : public PersonalityTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(VelaPersRefuses, WithItsMessage) {
    const Refusal& c = GetParam();
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(5)});
    host->setVar("m.type", Value::Text("keylen"));
    host->setVar("m.number", Value::Number(1));
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:")}));
    auto outcome = call("VELAPERS", c.args);
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.dispatchResult, 0);
    if (c.number == 0) {
        EXPECT_TRUE(outcome.userError);
        EXPECT_EQ(outcome.errorMessage, c.message);
        EXPECT_TRUE(host->handlerActive()) << "VELAPERS itself never ends the search";
        EXPECT_EQ(host->copyBlocks(), 0);
        EXPECT_EQ(host->libraryBlocks(), 1);
    } else {
        EXPECT_FALSE(outcome.userError);
        EXPECT_EQ(outcome.errorNumber, c.number);
        EXPECT_TRUE(NoSearchLeft());
    }
    EXPECT_EQ(KeyShape(), "ABCDE") << "no setting changed";
}

const char kUsage[] = "usage: =VelaPers('Type', [value]) - see Vela.doc for more info";

INSTANTIATE_TEST_SUITE_P(
    Table, VelaPersRefuses,
    ::testing::Values(
        Refusal{"NoParameters", {}, 0, kUsage},
        Refusal{"ThreeParameters", {Arg::Text("calc"), Arg::Integer(1), Arg::Integer(2)}, 0, kUsage},
        // design.md 3, item 4: "keylen" without a value.
        Refusal{"KeylenWithoutValue", {Arg::Text("keylen")}, 0, kUsage},
        Refusal{"KeylenByReferenceWithoutValue", {Arg::Ref("m.type")}, 0, kUsage},
        // design.md 3, item 5: below 1.
        Refusal{"KeylenZero", {Arg::Text("keylen"), Arg::Integer(0)}, 0, "VelaPers: 'keylen' must be at least 1"},
        Refusal{"KeylenNegative", {Arg::Text("KEYLEN"), Arg::Integer(-1)}, 0, "VelaPers: 'keylen' must be at least 1"},
        Refusal{"KeylenMostNegative", {Arg::Text("keylen"), Arg::Integer(INT32_MIN)}, 0,
                "VelaPers: 'keylen' must be at least 1"},
        Refusal{"Keylen251", {Arg::Text("keylen"), Arg::Integer(251)}, 0, "VelaPers: 'keylen' can not exceed 250"},
        Refusal{"KeylenLargest", {Arg::Ref("m.type"), Arg::Integer(INT32_MAX)}, 0,
                "VelaPers: 'keylen' can not exceed 250"},
        Refusal{"TrailingSpace", {Arg::Text("Calc ")}, 0, "VelaPers: unrecognized 'calc '."},
        Refusal{"Calcx", {Arg::Text("CALCX"), Arg::Integer(3)}, 0, "VelaPers: unrecognized 'calcx'."},
        Refusal{"NationalLetterNotLowered", {Arg::Text("KEYL\xC9N")}, 0, "VelaPers: unrecognized 'keyl\xC9n'."},
        Refusal{"Empty", {Arg::Text("")}, 0, "VelaPers: unrecognized ''."},
        Refusal{"CalcWithATextValue", {Arg::Text("calc"), Arg::Text("5")}, kErrorParamType, ""},
        Refusal{"ValueCheckedBeforeTheTypeWord", {Arg::Text("bogus"), Arg::Number(5)}, kErrorParamType, ""},
        Refusal{"TypeNotText", {Arg::Integer(1)}, kErrorParamType, ""},
        Refusal{"TypeByReferenceToANumber", {Arg::Ref("m.number")}, kErrorParamType, ""},
        // design.md 3, item 6: a failed load raises the host's number.
        Refusal{"ValueNotLoaded", {Arg::Text("keylen"), Arg::Ref("m.missing")}, 12, ""},
        // A loaded text where the integer belongs: 901, its copy freed first.
        Refusal{"ValueByReferenceToAText", {Arg::Text("calc"), Arg::Ref("m.type")}, kErrorParamType, ""},
        Refusal{"TypeNotLoaded", {Arg::Ref("m.missing")}, 12, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// design.md 3, item 11: before any raise the type text is unlocked, and a loaded copy
// is freed. By value: the host's block has no lock left when the host gets it back. By
// reference: no copy stays behind.
struct ReleaseCase {
    const char* type;
    std::vector<Arg> value;
    bool raises;
};

class TypeTextReleased : public PersonalityTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(TypeTextReleased, BeforeAnyRaise) {
    const ReleaseCase& c = GetParam();
    std::vector<uint32_t> locks;
    host->onParamText = [&](size_t index, MemHandle handle) {
        if (index == 0) locks.push_back(probe::BlockLocks(host->handles()->slots[handle]));
    };
    std::vector<Arg> byValue = {Arg::Text(c.type)};
    byValue.insert(byValue.end(), c.value.begin(), c.value.end());
    EXPECT_EQ(call("VELAPERS", byValue).raised, c.raises);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0], 0u) << "the host's block was unlocked";

    host->setVar("m.type", Value::Text(c.type));
    std::vector<Arg> byReference = {Arg::Ref("m.type")};
    byReference.insert(byReference.end(), c.value.begin(), c.value.end());
    EXPECT_EQ(call("VELAPERS", byReference).raised, c.raises);
    EXPECT_EQ(host->copyBlocks(), 0) << "the loaded copy was freed";
    EXPECT_EQ(host->libraryBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TypeTextReleased,
    ::testing::Values(ReleaseCase{"Unknown", {}, true}, ReleaseCase{"keylen", {}, true},
                      ReleaseCase{"keylen", {Arg::Integer(0)}, true}, ReleaseCase{"keylen", {Arg::Integer(300)}, true},
                      ReleaseCase{"keylen", {Arg::Integer(7)}, false}, ReleaseCase{"calc", {}, false},
                      ReleaseCase{"Standard", {Arg::Integer(1)}, false}));

// design.md 3, item 12: the type text is made NUL-terminated before its block is
// locked. "keylen" (6 bytes and the 2-byte tag: a block of 8) must grow across an
// 8-byte heap granule, which a locked block cannot do under Windows: this passes under
// Wine on the real GlobalReAlloc only in that order. The host's block ends one byte
// longer and lowered, and no error 182 is raised.
class TerminatedBeforeLocked : public PersonalityTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminatedBeforeLocked, HostBlockOneByteLongerAndLowered) {
    std::string type = GetParam();
    std::string lowered = type;
    for (char& ch : lowered) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    }
    uint32_t size = 0, locks = 99;
    std::string bytes;
    host->onParamText = [&](size_t index, MemHandle handle) {
        if (index != 0) return;
        uint32_t ref = host->handles()->slots[handle];
        size = probe::BlockBytes(ref);
        locks = probe::BlockLocks(ref);
        if (size >= kBlockHeaderBytes + type.size() + 1) bytes = host->handleText(handle, static_cast<uint32_t>(type.size()) + 1);
    };
    // A run of blocks of the same size with every other one freed: the host's text
    // block takes one of the holes, with an occupied block right behind it, so it can
    // grow only by moving.
    std::vector<MemHandle> fence;
    for (int i = 0; i < 64; i++) {
        fence.push_back(host->dispatchOp(kOpAllocHandle, static_cast<uint32_t>(type.size()), vhost::Host::kHostTag));
    }
    for (size_t i = 0; i < fence.size(); i += 2) host->dispatchOp(kOpFreeHandle, fence[i]);
    std::vector<Arg> args = {Arg::Text(type)};
    if (lowered == "keylen") args.push_back(Arg::Integer(5));
    auto outcome = call("VELAPERS", args);
    for (size_t i = 1; i < fence.size(); i += 2) host->dispatchOp(kOpFreeHandle, fence[i]);
    EXPECT_FALSE(outcome.raised) << "error " << outcome.errorNumber << " " << outcome.errorMessage;
    EXPECT_EQ(size, kBlockHeaderBytes + type.size() + 1) << "one byte longer than the host made it";
    EXPECT_EQ(locks, 0u);
    EXPECT_EQ(bytes, lowered + std::string(1, '\0'));
    EXPECT_EQ(host->paramTextAfterCall(0), lowered);
    if (lowered == "keylen") {
        EXPECT_EQ(KeyShape(), "ABCDE");
    }
}

INSTANTIATE_TEST_SUITE_P(TypeWords, TerminatedBeforeLocked,
                         ::testing::Values("keylen", "KEYLEN", "KeyLen", "calc", "STANDARD", "Standard"));

// The same through a loaded copy: resized, read and freed.
TEST_F(PersonalityTest, KeylenByReference) {
    host->setVar("m.type", Value::Text("KEYLEN"));
    host->setVar("m.len", Value::Integer(4));
    auto outcome = call("VELAPERS", {Arg::Ref("m.type"), Arg::Ref("m.len")});
    EXPECT_FALSE(outcome.raised) << outcome.errorNumber;
    EXPECT_EQ(host->copyBlocks(), 0);
    EXPECT_EQ(host->var("m.type")->text, "KEYLEN") << "the variable itself is untouched";
    EXPECT_EQ(KeyShape(), "ABCD");
}

// Only 'A' to 'Z' are lowered, both ends included: their neighbours '@' and '[' stay, and
// so do the lower-case letters and theirs, '`' and '{'. The message quotes the lowered
// text, and the host's own block of it ends lowered too.
struct Lowering {
    const char* type;
    const char* lowered;
};

void PrintTo(const Lowering& c, std::ostream* out) { *out << "'" << c.type << "'"; }

class TypeTextLowered : public PersonalityTest, public ::testing::WithParamInterface<Lowering> {};

TEST_P(TypeTextLowered, OnlyCapitalLetters) {
    const Lowering& c = GetParam();
    auto outcome = call("VELAPERS", {Arg::Text(c.type)});
    EXPECT_TRUE(outcome.userError);
    EXPECT_EQ(outcome.errorMessage, std::string("VelaPers: unrecognized '") + c.lowered + "'.");
    EXPECT_EQ(host->paramTextAfterCall(0), c.lowered);
}

INSTANTIATE_TEST_SUITE_P(
    RangeEnds, TypeTextLowered,
    ::testing::Values(Lowering{"@", "@"}, Lowering{"A", "a"}, Lowering{"Z", "z"}, Lowering{"[", "["},
                      Lowering{"`", "`"}, Lowering{"a", "a"}, Lowering{"z", "z"}, Lowering{"{", "{"},
                      Lowering{"@AZ[`az{", "@az[`az{"}, Lowering{"KEYLENZ", "keylenz"}));

// The message quotes the lowered type text; a text longer than 256 bytes is quoted up
// to its 256th byte (the message lives in a bounded buffer of the library's frame).
TEST_F(PersonalityTest, LongUnknownTypeIsQuotedUpTo256Bytes) {
    std::string type(300, 'X');
    auto outcome = call("VELAPERS", {Arg::Text(type)});
    EXPECT_TRUE(outcome.userError);
    EXPECT_EQ(outcome.errorMessage, "VelaPers: unrecognized '" + std::string(256, 'x') + "'.");
    std::string quoted(256, 'y');
    outcome = call("VELAPERS", {Arg::Text(std::string(256, 'Y'))});
    EXPECT_EQ(outcome.errorMessage, "VelaPers: unrecognized '" + quoted + "'.");
}

}  // namespace
