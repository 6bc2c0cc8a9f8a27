// What the library still holds at the moment the host receives its error service: every
// lock it kept and every loaded copy it was given are released before HostRaiseError or
// HostRaiseUserError reaches the host, not in the unwind that follows. Looked at in the
// emulated host while it serves the error service, on each path that raises with
// something kept: VELAPERS's type text, a parameter loaded by reference, and a
// keystroke's key buffer while _VELAINTER is read.
#include "block_probe.h"
#include "search_fixture.h"

#include <functional>
#include <ostream>

namespace {

// The blocks of the HandleTable as they stand: locked ones by owner, loaded copies, the
// library's own.
struct Holdings {
    int lockedLibrary = 0;  // the library's blocks with a lock count
    int lockedHost = 0;     // the host's text blocks (value parameters) with a lock count
    int copies = 0;         // copies the host loaded for the library
    int library = 0;        // the library's blocks
};

std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "locked library " << h.lockedLibrary << ", locked host " << h.lockedHost << ", copies "
               << h.copies << ", library " << h.library;
}

Holdings HoldingsOf(vhost::Host& host) {
    Holdings held;
    HandleTable* table = host.handles();
    for (uint32_t i = 1; i < table->capacity; i++) {
        uint32_t ref = table->slots[i];
        if (ref == 0) continue;
        uint16_t tag = host.handleTag(i);
        bool locked = probe::BlockLocks(ref) != 0;
        if (tag == kLibraryTag) {
            held.library++;
            held.lockedLibrary += locked;
        }
        if (tag == vhost::Host::kHostTag) held.lockedHost += locked;
        if (tag == vhost::Host::kCopyTag) held.copies++;
    }
    return held;
}

class HeldAtRaiseTest : public SearchTest {
protected:
    using SearchTest::SearchTest;

    // From now on, the holdings at each error service, as the host receives it.
    void WatchRaises() {
        atRaise.clear();
        host->onService = [this](ServiceRequest& request) {
            if (request.service == kHostRaiseError || request.service == kHostRaiseUserError) {
                atRaise.push_back(HoldingsOf(*host));
            }
        };
    }

    // One raise, and at it nothing locked, no copy and no block of the library's left.
    ::testing::AssertionResult ReleasedAtTheRaise() {
        if (atRaise.size() != 1) return ::testing::AssertionFailure() << atRaise.size() << " raises";
        const Holdings& h = atRaise[0];
        if (h.lockedLibrary != 0 || h.lockedHost != 0 || h.copies != 0 || h.library != 0) {
            return ::testing::AssertionFailure() << "at the raise: " << h;
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<Holdings> atRaise;
};

// VELAPERS keeps its type text locked, and a loaded copy of it, while it looks at the
// text; each of its raises after that gives both up first. By value the lock is on the
// host's own block, by reference on the copy.
struct PersRaise {
    const char* name;
    const char* type;
    std::vector<Arg> value;
};

void PrintTo(const PersRaise& c, std::ostream* out) { *out << c.name; }

class PersRaises : public HeldAtRaiseTest, public ::testing::WithParamInterface<PersRaise> {};

TEST_P(PersRaises, TypeTextReleasedBeforeTheRaise) {
    const PersRaise& c = GetParam();
    host->setVar("m.type", Value::Text(c.type));
    for (bool byReference : {false, true}) {
        std::vector<Arg> args = {byReference ? Arg::Ref("m.type") : Arg::Text(c.type)};
        args.insert(args.end(), c.value.begin(), c.value.end());
        WatchRaises();
        EXPECT_TRUE(call("VELAPERS", args).userError) << (byReference ? "by reference" : "by value");
        EXPECT_TRUE(ReleasedAtTheRaise()) << (byReference ? "by reference" : "by value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PersRaises,
    ::testing::Values(PersRaise{"Unrecognized", "KeyWord", {}},
                      PersRaise{"KeylenWithoutValue", "KEYLEN", {}},
                      PersRaise{"KeylenBelowOne", "keylen", {Arg::Integer(0)}},
                      PersRaise{"KeylenAbove250", "keylen", {Arg::Integer(251)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A parameter passed by reference is a loaded copy, the library's: a raise about it (a
// value of the wrong type, a refused case mode, a prefix too long) frees it, and the
// library's copy of a text, before the error reaches the host.
struct LoadedRaise {
    const char* name;
    const char* function;
    std::vector<Arg> args;
    uint32_t error;       // 0: a user error
};

void PrintTo(const LoadedRaise& c, std::ostream* out) { *out << c.name; }

class LoadedParamRaises : public HeldAtRaiseTest, public ::testing::WithParamInterface<LoadedRaise> {};

TEST_P(LoadedParamRaises, CopyFreedBeforeTheRaise) {
    const LoadedRaise& c = GetParam();
    host->setVar("m.text", Value::Text("x"));
    host->setVar("m.mode", Value::Text("Q"));
    host->setVar("m.modes", Value::Text("UU"));
    host->setVar("m.long", Value::Text(std::string(251, 'p')));
    WatchRaises();
    vhost::Outcome outcome = call(c.function, c.args);
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.errorNumber, c.error);
    EXPECT_EQ(outcome.userError, c.error == 0);
    EXPECT_TRUE(ReleasedAtTheRaise());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoadedParamRaises,
    ::testing::Values(
        LoadedRaise{"PersValueIsAText", "VELAPERS", {Arg::Text("keylen"), Arg::Ref("m.text")}, kErrorParamType},
        LoadedRaise{"InitCaseModeRefused", "VELAINIT", {Arg::Ref("m.mode")}, 0},
        LoadedRaise{"InitCaseModeTooLong", "VELAINIT", {Arg::Ref("m.modes")}, 0},
        LoadedRaise{"InitPrefixTooLong", "VELAINIT", {Arg::Text("U"), Arg::Ref("m.long")}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With one slot left in the HandleTable the host's copy of the prefix takes it, and the
// library finds none for its own copy: error 182, the host's copy freed before it.
class FullTableAtRaise : public HeldAtRaiseTest {
protected:
    FullTableAtRaise() : HeldAtRaiseTest(vhost::HostOptions{3, 4}) {}
};

TEST_F(FullTableAtRaise, PrefixCopyFreedBeforeTheRaise) {
    host->setVar("m.prefix", Value::Text("AD"));
    WatchRaises();
    vhost::Outcome outcome = call("VELAINIT", {Arg::Text("U"), Arg::Ref("m.prefix")});
    EXPECT_EQ(outcome.errorNumber, kErrorHandle);
    EXPECT_TRUE(ReleasedAtTheRaise());
}

// A keystroke keeps the key buffer locked while it converts the character; when
// _VELAINTER's shape is wrong or an element's load fails, the search ends and its key
// buffer goes, with no lock and no element's copy left, before the raise.
struct InterRaise {
    const char* name;
    std::function<void(vhost::Host&)> array;
    std::vector<vhost::Fault> faults;
    uint32_t error;       // 0: a user error
};

void PrintTo(const InterRaise& c, std::ostream* out) { *out << c.name; }

class InterRaises : public HeldAtRaiseTest, public ::testing::WithParamInterface<InterRaise> {};

TEST_P(InterRaises, KeyBufferAndCopiesGoneBeforeTheRaise) {
    const InterRaise& c = GetParam();
    c.array(*host);
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:")}));
    host->faults = c.faults;
    WatchRaises();
    host->key('b');
    EXPECT_TRUE(host->lastEventOutcome.raised);
    EXPECT_EQ(host->lastEventOutcome.errorNumber, c.error);
    EXPECT_TRUE(ReleasedAtTheRaise());
    EXPECT_TRUE(NoSearchLeft());
}

void TwoRows(vhost::Host& h) {
    h.setArray("_VELAINTER", 2, 2, {Value::Text("t"), Value::Number('T'), Value::Number('b'), Value::Number('B')});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InterRaises,
    ::testing::Values(
        InterRaise{"OneDimension", [](vhost::Host& h) { h.setArray1("_VELAINTER", {Value::Number('b')}); }, {}, 0},
        InterRaise{"ThreeColumns", [](vhost::Host& h) { h.setArray("_VELAINTER", 1, 3); }, {}, 0},
        // Row 1's text element is loaded and freed, row 2's fails.
        InterRaise{"SearchElementNotLoaded", TwoRows, {{kHostLoadVariable, "_VELAINTER(2,1)", 0, vhost::Fault::kReturn, 31}}, 31},
        InterRaise{"ResultElementNotLoaded", TwoRows, {{kHostLoadVariable, "_VELAINTER(2,2)", 0, vhost::Fault::kReturn, 31}}, 31}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
