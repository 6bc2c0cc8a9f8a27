// How vela-host ends in the terminal other than by a key: a stop signal from outside
// (SIGTERM, SIGINT, SIGHUP: status 128 + n, a word on standard error), a fatal signal
// (the terminal given back, the signal's own status), and the terminal going away while
// its shell does not pass the hangup on (status 129). Each runs in a tmux pane of its own;
// the terminal's modes are read with stty before and after.
#include "host_program.h"
#include "terminal_tmux.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// How a fault ends the program once the terminal is given back: by the signal, unless a
// handler that was there before ours takes it (AddressSanitizer's reports it and aborts).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELA_TEST_SANITIZED 1
#endif
#endif
#if defined(VELA_TEST_SANITIZED) || defined(__SANITIZE_ADDRESS__)
constexpr int kFaultStatus = 128 + SIGABRT;
#else
constexpr int kFaultStatus = 128 + SIGSEGV;
#endif

using tryit_test::BuildDir;
using tryit_test::Quoted;
using tryit_test::ReadFile;
using tryit_test::Screen;
using tryit_test::TmuxPane;

class TerminalEnding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BuildDir().empty()) << "VELA_BUILD_DIR names the build directory";
        sampleDir = BuildDir() + "/sample";
        ASSERT_TRUE(std::filesystem::exists(tryit_test::HostProgram()));
        static int runs = 0;
        scratch = std::filesystem::temp_directory_path() /
                  ("vela-ending-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    std::string file(const char* name) const { return (scratch / name).string(); }

    // The browse of the sample table, its process id written first (exec keeps it), its
    // standard error to a file; the terminal's modes before it and after it.
    std::string BrowseCommand() const {
        std::string browse = "echo $$ > " + Quoted(file("pid")) + "; exec " + tryit_test::HostCommand() +
                             " customers.dbf 2> " + Quoted(file("err"));
        return "ulimit -c 0; stty -a > " + Quoted(file("before")) + "; sh -c " + Quoted(browse) +
               "; s=$?; stty -a > " + Quoted(file("after")) + "; (exit $s)";
    }

    static bool BrowseShows(const TmuxPane& pane, Screen& s) {
        return pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS") && s.contains("Seek:"); }, s);
    }

    pid_t ProgramPid() const {
        std::ifstream in(file("pid"));
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    // The program's standard error, once it ended.
    std::string Err() const { return ReadFile(file("err")); }

    // The terminal's modes after the program are those before it.
    void ExpectTerminalRestored(const TmuxPane& pane) const {
        std::string before = ReadFile(file("before"));
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(ReadFile(file("after")), before);
        Screen s = pane.screen();
        EXPECT_FALSE(s.contains("CUSTOMERS")) << "the full screen was left\n" << s.dump();
    }

    std::string sampleDir;
    std::filesystem::path scratch;
};

struct StopCase {
    int signal;
    const char* word;   // on standard error
};

TEST_F(TerminalEnding, StopSignalsEndWithTheirStatusAndAWord) {
    const StopCase cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.word);
        TmuxPane pane(BrowseCommand(), sampleDir);
        ASSERT_TRUE(pane.started());
        Screen s;
        ASSERT_TRUE(BrowseShows(pane, s)) << s.dump();
        pid_t pid = ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, c.signal), 0) << std::strerror(errno);
        int status = -1;
        ASSERT_TRUE(pane.waitForExit(status)) << pane.screen().dump();
        EXPECT_EQ(status, 128 + c.signal);
        EXPECT_NE(Err().find(c.word), std::string::npos) << Err();
        ExpectTerminalRestored(pane);
    }
}

// A fault: the handler gives the terminal back on its own stack and the signal ends the
// program as it would have (the shell sees 128 + 11; see kFaultStatus).
TEST_F(TerminalEnding, AFatalSignalRestoresTheTerminal) {
    TmuxPane pane(BrowseCommand(), sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(BrowseShows(pane, s)) << s.dump();
    pid_t pid = ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSEGV), 0) << std::strerror(errno);
    int status = -1;
    ASSERT_TRUE(pane.waitForExit(status)) << pane.screen().dump();
    EXPECT_EQ(status, kFaultStatus);
    ExpectTerminalRestored(pane);
}

// The terminal goes away while the shell that started vela-host keeps the hangup to
// itself: reading the terminal ends (end of input, EIO or a hangup from poll), and
// vela-host ends as on a hangup, status 129, a word on standard error. The wait is
// bounded; an end that never comes fails the test.
TEST_F(TerminalEnding, EndsWhenTheTerminalGoesAway) {
    std::string command = "trap 'echo hup' HUP; " + tryit_test::HostCommand() + " customers.dbf 2> " +
                          Quoted(file("err"));
    TmuxPane pane(command, sampleDir, TmuxPane::Options{100, 30, false});
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(BrowseShows(pane, s)) << s.dump();
    ASSERT_TRUE(pane.kill());
    int status = -1;
    ASSERT_TRUE(pane.waitForExit(status)) << "vela-host did not end when its terminal went away";
    EXPECT_EQ(status, 129);
    EXPECT_NE(Err().find("terminal went away"), std::string::npos) << Err();
}

}  // namespace
