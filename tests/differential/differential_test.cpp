// The differential runner's parts: records of sessions, and the first difference of two.
#include "comparison.h"
#include "module.h"
#include "observation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using differential::ActionRecord;
using differential::FirstDifference;
using differential::RecordSession;
using differential::SessionRecord;

// Every RecordSession call below passes this same count, so two records under comparison never
// differ because of it.
constexpr size_t kActions = 400;

// An unset variable and an empty one both give an empty string. The null check is needed because
// building a std::string from a null pointer is undefined, and SetUp relies on empty() to spot a
// run without the build directory.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string LinuxModule(const char* name) { return Environment("VELA_BUILD_DIR") + "/" + name; }

// Reads every entry of the corpus directory into memory, one string per file. A missing directory
// makes the iterator throw, which gtest reports as a failed test.
std::vector<std::string> CorpusInputs() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Environment("VELA_SOURCE_DIR") + "/fuzz/corpus")) files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting keeps an index such as "input 7" in a
    // failure message pointing at the same file on each run over an unchanged corpus.
    std::sort(files.begin(), files.end());
    std::vector<std::string> inputs;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        // Stream buffer iterators copy the raw bytes, white space included. A file that cannot be
        // opened still adds an empty string, so it counts as an input.
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Joins the lines of all actions in order and drops the action boundaries, for checks that look at
// the lines alone.
std::vector<std::string> LinesOf(const SessionRecord& record) {
    std::vector<std::string> lines;
    for (const ActionRecord& action : record) lines.insert(lines.end(), action.lines.begin(), action.lines.end());
    return lines;
}

class DifferentialTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. A failed ASSERT here makes gtest skip the test body,
    // so the bodies can count on loaded modules and a filled corpus.
    void SetUp() override {
        ASSERT_FALSE(Environment("VELA_BUILD_DIR").empty()) << "run through ctest";
        // The runner keeps its modules loaded across sessions; so do the tests.
        for (const std::string& path : {LinuxModule("vela50_faults.so"), LinuxModule("vela50.so"),
                                        vhost::DefaultModulePath("vela50_faults.dll"), vhost::DefaultModulePath("vela50.dll")}) {
            // The module is built in place and loaded there, so on failure back() is the very
            // module whose error() is wanted. It stays in pinned_ until the fixture is destroyed.
            ASSERT_TRUE(pinned_.emplace_back().load(path)) << pinned_.back().error();
        }
        inputs_ = CorpusInputs();
        // Guards the loops below against passing over an empty corpus. With ten inputs, the loop
        // in steps of seven still takes inputs 0 and 7.
        ASSERT_GE(inputs_.size(), 10u);
    }

    // A deque grows at its end without moving its elements, so Module need be neither copyable nor
    // movable.
    std::deque<vhost::Module> pinned_;
    std::vector<std::string> inputs_;
};

// Each build is compared with itself first: a record holds nothing that changes from one
// run to the next (an address, a time), and it holds what the host saw.
TEST_F(DifferentialTest, ARecordIsTheSameOnEveryRunOfOneModule) {
    for (const char* module : {"vela50_faults.so", "vela50.so"}) {
        for (size_t i = 0; i < inputs_.size(); i += 7) {
            SessionRecord first = RecordSession(LinuxModule(module), inputs_[i], kActions, false);
            SessionRecord second = RecordSession(LinuxModule(module), inputs_[i], kActions, false);
            EXPECT_FALSE(FirstDifference(first, second).has_value()) << module << " input " << i;
        }
    }
}

// Addresses read "@", words that are numbers stay: the seek's key record is an address,
// a window's handle and a record number are not.
TEST_F(DifferentialTest, AddressesAreReducedAndOtherWordsKept) {
    std::vector<std::string> lines;
    for (const std::string& input : inputs_) {
        std::vector<std::string> more = LinesOf(RecordSession(LinuxModule("vela50_faults.so"), input, kActions, false));
        lines.insert(lines.end(), more.begin(), more.end());
    }
    auto starting = [&](const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // rfind with position 0 can match only at the start of the line, which makes this a
            // plain prefix test.
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    };
    std::vector<std::string> seeks = starting("service 86 ");
    ASSERT_FALSE(seeks.empty()) << "the corpus never seeks";
    // The prefix checks both halves of the rule: the first word must have become "@", while the
    // four zeros after it must still be numbers.
    for (const std::string& seek : seeks) EXPECT_EQ(seek.rfind("service 86 @ 0 0 0 0 '", 0), 0u) << seek;
    std::vector<std::string> states = starting("service 43 ");  // HostWindowState: window, state
    ASSERT_FALSE(states.empty()) << "the corpus never shows a window";
    for (const std::string& state : states) EXPECT_EQ(state.find('@'), std::string::npos) << state;
    EXPECT_FALSE(starting("host handler 1 @ registered 1 ").empty());
}

// Two builds that do differ are told apart: the test module against the product module,
// whose missing fault switch leaves the library's fault actions out.
TEST_F(DifferentialTest, ModulesThatDifferGiveADifferenceAtItsAction) {
    int differing = 0;
    for (const std::string& input : inputs_) {
        SessionRecord withHooks = RecordSession(LinuxModule("vela50_faults.so"), input, kActions, false);
        SessionRecord without = RecordSession(LinuxModule("vela50.so"), input, kActions, false);
        auto difference = FirstDifference(withHooks, without);
        // An input that arms no fault hook gives equal records, which is no failure. The count
        // after the loop demands that at least one input did differ.
        if (!difference) continue;
        differing++;
        EXPECT_GT(difference->action, 0u);
        EXPECT_NE(difference->onLinux, difference->onWindows);
        // The larger size is the bound because the difference may lie past the end of the shorter
        // record. With 3 and 5 actions that agree as far as both go, the action is 3, which only
        // the longer one has.
        ASSERT_LT(difference->action, std::max(withHooks.size(), without.size()));
    }
    EXPECT_GT(differing, 0) << "no corpus input arms a fault hook";
}

// The two builds of each pair on the corpus, as the runner compares them.
TEST_F(DifferentialTest, EachLinuxModuleAndItsDllSeeTheSameOnTheCorpus) {
    for (const char* name : {"vela50_faults", "vela50"}) {
        for (size_t i = 0; i < inputs_.size(); i++) {
            SessionRecord onLinux = RecordSession(LinuxModule((std::string(name) + ".so").c_str()), inputs_[i], kActions, false);
            SessionRecord onWindows = RecordSession(vhost::DefaultModulePath((std::string(name) + ".dll").c_str()),
                                                    inputs_[i], kActions, false);
            auto difference = FirstDifference(onLinux, onWindows);
            // The message is evaluated only when the expectation fails, that is when a difference
            // exists, so the optional is never dereferenced while empty.
            EXPECT_FALSE(difference.has_value()) << name << " input " << i << ": action " << difference->action
                                                 << "\n  " << difference->onLinux << "\n  " << difference->onWindows;
        }
    }
}

// Builds a record by hand: each inner list becomes the lines of one action, so {{"x"}, {"y", "z"}}
// is two actions, the second with two lines. The argument is taken by value so its lines can be
// moved out.
SessionRecord Record(std::vector<std::vector<std::string>> actions) {
    SessionRecord record;
    for (auto& lines : actions) record.push_back({std::move(lines)});
    return record;
}

TEST(FirstDifference, NamesTheFirstActionAndLineThatDiffer) {
    struct Case {
        const char* what;
        SessionRecord a, b;
        bool differs;
        size_t action, line;
        std::string lineA, lineB;
    };
    const Case cases[] = {
        {"equal", Record({{"x"}, {"y", "z"}}), Record({{"x"}, {"y", "z"}}), false, 0, 0, "", ""},
        {"a line", Record({{"x"}, {"y", "z"}}), Record({{"x"}, {"y", "w"}}), true, 1, 1, "z", "w"},
        {"the first of two", Record({{"a"}, {"b"}}), Record({{"A"}, {"B"}}), true, 0, 0, "a", "A"},
        {"a line more", Record({{"x"}, {"y"}}), Record({{"x"}, {"y", "z"}}), true, 1, 1, "(none)", "z"},
        {"an action more", Record({{"x"}}), Record({{"x"}, {"y"}}), true, 1, 0, "(no such action)", "y"},
    };
    for (const Case& c : cases) {
        auto difference = FirstDifference(c.a, c.b);
        ASSERT_EQ(difference.has_value(), c.differs) << c.what;
        if (!difference) continue;
        EXPECT_EQ(difference->action, c.action) << c.what;
        EXPECT_EQ(difference->line, c.line) << c.what;
        EXPECT_EQ(difference->onLinux, c.lineA) << c.what;
        EXPECT_EQ(difference->onWindows, c.lineB) << c.what;
    }
}

}  // namespace

namespace {

TEST(FirstViolation, FindsTheDriversBrokenInvariantAndItsAction) {
    // No action in these records has index 99, so the final check for 1 proves that the function
    // wrote the index itself.
    size_t action = 99;
    EXPECT_FALSE(differential::FirstViolation(Record({{"service 1"}, {"outcome"}}), action).has_value());
    // The wanted line is the second of action 1, so the search must look past an action's first
    // line. The one in action 2 must lose to it.
    auto found = differential::FirstViolation(
        Record({{"x"}, {"y", "violation DispatchAPI gave nonzero"}, {"violation later"}}), action);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "violation DispatchAPI gave nonzero");
    EXPECT_EQ(action, 1u);
}

}  // namespace
