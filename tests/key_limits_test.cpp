// The key at its limits: key length, prefix and typed text reaching 250 characters, a
// prefix of 251; and the cost of a keystroke: the service calls it makes and the
// movable memory it allocates (none).
#include "search_fixture.h"

#include <iostream>

namespace {

class KeyLimitsTest : public SearchTest {
protected:
    void TearDown() override {
        call("VELAPERS", {Arg::Text("standard")});
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
        SearchTest::TearDown();
    }
    static std::string Letters(size_t n, char first = 'a') {
        std::string text;
        for (size_t i = 0; i < n; i++) text += static_cast<char>(first + i % 26);
        return text;
    }
};

// Prefix and typed text together reach 250 characters under the key length 250; the
// next character is dropped and the unchanged key is sought again.
struct FullKey {
    size_t prefix, typed;
};

class KeyOf250 : public KeyLimitsTest, public ::testing::WithParamInterface<FullKey> {};

TEST_P(KeyOf250, HoldsExactly250Characters) {
    const FullKey& c = GetParam();
    std::string prefix = Letters(c.prefix, 'A');
    std::string typed = Letters(c.typed + 20, 'a');
    std::string key = prefix + typed.substr(0, c.typed);
    host->useTable({"X", key, key + "Z"});
    ASSERT_TRUE(Start({Arg::Text("A"), Arg::Text(prefix), Arg::Text("Find:")}));
    host->type(typed);   // 20 more than fit
    EXPECT_EQ(LastSought(), key);
    EXPECT_EQ(LastSought().size(), 250u);
    EXPECT_EQ(host->recno(), 2);
    EXPECT_TRUE(Found());
    auto search = call("VELASEARCH");
    EXPECT_EQ(search.resultLength, 250u);
    EXPECT_TRUE(search.resultTerminated);
    EXPECT_EQ(search.result.text, key);
    // The own window shows the last 16 typed characters (none when all is prefix).
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);
    std::string shown = c.typed == 0 ? "" : key.substr(key.size() - std::min<size_t>(16, c.typed));
    EXPECT_EQ(host->calls(kHostWriteText).back()->text, shown);
    // Backspace gives 249, unless the prefix fills the key.
    host->key(8);
    if (c.typed > 0) {
        EXPECT_EQ(LastSought(), key.substr(0, 249));
    }
    host->type("z");
    EXPECT_EQ(LastSought(), c.typed > 0 ? key.substr(0, 249) + "z" : key);
}

INSTANTIATE_TEST_SUITE_P(Splits, KeyOf250,
                         ::testing::Values(FullKey{250, 0}, FullKey{200, 50}, FullKey{1, 249}, FullKey{0, 250}),
                         [](const auto& info) {
                             return "Prefix" + std::to_string(info.param.prefix) + "Typed" + std::to_string(info.param.typed);
                         });

// Calc at the key length 250: a short key is padded to 250, a full one is not padded.
TEST_F(KeyLimitsTest, CalcAtKeyLength250) {
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:")}));
    host->type("abc");
    EXPECT_EQ(LastSought(), std::string(247, ' ') + "ABC");
    EXPECT_EQ(Searched(), std::string(247, ' ') + "ABC");
    EXPECT_EQ(host->calls(kHostWriteText).back()->text, std::string(247, ' ') + "ABC")
        << "the display starts at the prefix of the padded text";
    std::string more = Letters(260);
    host->type(more);
    std::string full = "ABC";
    for (char ch : more.substr(0, 247)) full += static_cast<char>(ch - 32);
    EXPECT_EQ(LastSought(), full);
    EXPECT_EQ(Searched(), full);
}

// A prefix of 251 characters, by value and by reference: refused, nothing left behind.
TEST_F(KeyLimitsTest, PrefixOf251IsRefused) {
    std::string prefix(251, 'P');
    host->setVar("m.prefix", Value::Text(prefix));
    for (bool byReference : {false, true}) {
        TableState before = StateOf(host->handles());
        auto outcome = call("VELAINIT", {Arg::Text("U"), byReference ? Arg::Ref("m.prefix") : Arg::Text(prefix),
                                         Arg::Text("Find:"), Arg::Text("Customers")});
        EXPECT_TRUE(outcome.userError);
        EXPECT_EQ(outcome.errorMessage, "VelaInit: prefix can not exceed 250");
        EXPECT_TRUE(NoSearchLeft());
        EXPECT_TRUE(StateOf(host->handles()) == before);
        EXPECT_EQ(host->count(kHostOpenWindow), 0);
    }
    // 250 is accepted.
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(prefix.substr(1))}));
    host->type("x");
    EXPECT_EQ(LastSought(), prefix.substr(1));
}

// Service calls per typed character in mode 'A' with an own window: the cursor, the
// text, the record position and the seek when the key is found; the move back too when
// it is not (and the bell with BELL on).
TEST_F(KeyLimitsTest, ServiceCallsPerTypedCharacter) {
    ASSERT_TRUE(Start({Arg::Text("A"), Arg::Text(""), Arg::Text("Find:")}));
    host->log.clear();
    host->type("SMYTHE");
    double found = static_cast<double>(host->log.size()) / 6;
    std::vector<uint32_t> one;
    for (size_t i = 0; i < 4; i++) one.push_back(host->log[i].service);
    EXPECT_EQ(one, (std::vector<uint32_t>{kHostSetCursor, kHostWriteText, kHostRecordPosition, kHostSeek}));
    host->log.clear();
    host->type("XYZ");
    double notFound = static_cast<double>(host->log.size()) / 3;
    EXPECT_EQ(found, 4.0);
    EXPECT_EQ(notFound, 5.0);
    std::cout << "service calls per typed character, mode 'A', own window: " << found << " found, " << notFound
              << " not found\n";
    RecordProperty("callsPerCharacterFound", std::to_string(found));
    RecordProperty("callsPerCharacterNotFound", std::to_string(notFound));
}

// 1,000 typed characters allocate and resize nothing: counted by the test module. Mode 'A' with an own window, then every path of a keystroke at once: mode 'U'
// through _VELAINTER, a title filter, calc, Backspace, Ctrl+Y and idle resets.
TEST(KeystrokeMemory, ThousandCharactersAllocateNothing) {
    vhost::Host host(vhost::HostOptions{}, vhost::FaultModulePath());
    FaultSwitch faults = host.module().faultSwitch();
    ASSERT_NE(faults, nullptr);
    auto memory = [faults](int32_t failAt) { return faults(kFaultMemory, failAt, 0); };
    auto table = [faults](int32_t failAt) { return faults(kFaultTable, failAt, 0); };
    host.useTable({"ADAMS", "BAKER", "BROWN", "CLARK", "SMITH", "SMYTHE"});
    host.openWindow("Customers");
    host.setArray("_VELAINTER", 2, 2, {Value::Number(132), Value::Number(142), Value::Number(97), Value::Number(65)});
    host.setVar("_VDBLCLICK", Value::Number(0.5));

    memory(0);
    table(0);
    ASSERT_FALSE(host.call("VELAINIT", {Arg::Text("A"), Arg::Text(""), Arg::Text("Find:")}).raised);
    EXPECT_GE(memory(0), 1) << "the counter counts: the key buffer";
    int32_t allocations = 0;
    for (int i = 0; i < 1000; i++) host.key(static_cast<unsigned char>("SMYTHEBROWN"[i % 11]));
    allocations = memory(0);
    EXPECT_EQ(allocations, 0);
    std::cout << "movable-memory allocations and resizes during 1000 typed characters, mode 'A': " << allocations
              << "\n";

    host.call("VELAPERS", {Arg::Text("calc")});
    host.call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(12)});
    ASSERT_FALSE(host.call("VELAINIT", {Arg::Text("U"), Arg::Text("S"), Arg::Text("*"), Arg::Text("Customers")}).raised);
    memory(0);
    table(0);
    size_t seeks = 0;
    for (int i = 0; i < 1000; i++) {
        switch (i % 10) {
        case 7: host.key(8); break;
        case 9: host.key(0x2019); break;
        default: host.key(static_cast<unsigned char>("mythea\x84"[i % 7])); break;
        }
        if (i % 50 == 0) {
            host.idle();
            host.advance(1);
            host.idle();
        }
    }
    seeks = static_cast<size_t>(host.count(kHostSeek));
    EXPECT_GT(seeks, 700u);
    EXPECT_EQ(memory(0), 0);
    EXPECT_EQ(table(0), 0) << "no handle allocated either";
    EXPECT_TRUE(host.errors.empty());
    host.call("VELACANC");
    EXPECT_EQ(host.libraryBlocks(), 0);
}

}  // namespace
