// vela-host's memory: what it keeps follows the table and the program, not the number of
// keys typed, and running out of memory, wherever it happens, ends it with a message and
// status 1. The limits are address space (ulimit -v), which AddressSanitizer's shadow
// memory does not fit in: those runs are left to the builds without it.
#include "host_program.h"
#include "program_fixture.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELA_TEST_ASAN 1
#endif

namespace {

// A program that types `count` keys ahead into one BROWSE of the sample: typed letters,
// Backspace, Ctrl+Y, pauses and keys the browse moves on.
std::string TypedAhead(int count) {
    const char* pieces[] = {"smi", "{BACKSPACE}", "{DNARROW}", "mu", "{CTRL+Y}", "{PAUSE 1}", "ab", "{PGDN}", "{HOME}"};
    std::string program = "USE customers\nINDEX ON UPPER(LAST) TAG NAME\n=VELAINIT(\"U\", \"\", \"Name:\")\n";
    std::string line;
    for (int typed = 0, i = 0; typed < count; i++) {
        std::string piece = pieces[i % std::size(pieces)];
        line += piece;
        typed += piece[0] == '{' ? 1 : static_cast<int>(piece.size());
        if (line.size() > 2000 || typed >= count) {
            program += "KEYBOARD \"" + line + "\"\n";
            line.clear();
        }
    }
    return program + "BROWSE\n? \"typed\"\n";
}

std::string ManyArrays() {
    std::string program;
    for (int i = 0; i < 200; i++) program += "DIMENSION A" + std::to_string(i) + "(65000)\n";
    return program + "? \"all made\"\n";
}

std::string HugeIndex() {
    return "USE customers\nINDEX ON LAST + \"" + std::string(40000, 'x') + "\" TAG BIG\n? \"indexed\"\n";
}

struct LimitCase {
    const char* name;
    std::string (*program)();
    int limitKilobytes;   // ulimit -v
    int status;
    const char* out;
    const char* err;
};

const LimitCase kLimits[] = {
    // 200 arrays of 65,000 elements want some 600 MB.
    {"ManyArrays", ManyArrays, 100000, 1, "", "vela-host: out of memory\n"},
    // 3,000 keys of 40 KB want some 120 MB.
    {"HugeIndex", HugeIndex, 100000, 1, "", "vela-host: out of memory\n"},
    // 200,000 keys typed ahead: the keyboard buffer is the program's, the rest stays flat
    // (a log of every service once took 100 MB here and ended in std::terminate).
    {"TypedAhead", [] { return TypedAhead(200000); }, 50000, 0, "typed\n", ""},
};

class MemoryLimit : public TableFiles, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MemoryLimit, EndsAsTheCaseSays) {
#ifdef VELA_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    const LimitCase& c = GetParam();
    Sample("customers.dbf", 3000);
    std::string program = c.program();
    Write(path("limit.prg"), std::vector<char>(program.begin(), program.end()));
    std::string command = "cd '" + dir + "' && ulimit -v " + std::to_string(c.limitKilobytes) + " && " +
                          tryit_test::HostCommand() + " --batch limit.prg >out 2>err";
    EXPECT_EQ(Run("bash -c \"" + command + "\""), c.status);
    EXPECT_EQ(tryit_test::ReadFile(path("out")), c.out);
    EXPECT_EQ(tryit_test::ReadFile(path("err")), c.err);
}

INSTANTIATE_TEST_SUITE_P(Programs, MemoryLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// The session's host keeps nothing per service or key, and what vela-host shows of it
// (errors raised, message boxes, bells) is taken out as it is shown.
class SessionMemory : public ProgramBench {};

TEST_F(SessionMemory, KeepsNothingPerKey) {
    Table("names", {{"ADAMS", 1}, {"BAKER", 2}, {"BROWN", 3}});
    std::string keys;
    for (int i = 0; i < 300; i++) keys += "bz{CTRL+Y}{DNARROW}";
    std::string printed = Run("USE names\nINDEX ON LAST TAG LAST\n=VELAINIT(\"U\", \"\", \"Name:\")\n"
                              "KEYBOARD \"" + keys + "\"\nBROWSE\n=VELAABOUT()\n=VELAPERS(\"keylen\")\n=VELACANC()\n");
    ASSERT_EQ(errors, 1);   // the usage error of VELAPERS
    vhost::Host& host = session->host();
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.keysToHost.empty());
    EXPECT_TRUE(host.deactivatedIds.empty());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.bells, 0);
    // Shown all the same: the about box, the usage error, and a bell for each "BZ" the
    // table does not hold.
    EXPECT_NE(printed.find("Vela"), std::string::npos) << printed;
    EXPECT_NE(printed.find("usage: =VelaPers('Type', [value])"), std::string::npos) << printed;
    EXPECT_EQ(frontend.bells(), 300);
}

}  // namespace
