// vela-host's command line, as a careless person types it: what each gives, by exit
// status and what is printed (2 and the usage for a wrong command line, 1 and the
// reason for a module that cannot be loaded, 0 for a run).
#include "host_program.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CommandLineCase {
    const char* name;
    const char* arguments;   // after the program's name, run in a folder holding v.prg,
                             // notes.txt, mymodule.so (a copy of the module) and
                             // vela50.dll (the start of a Windows module)
    int status;
    const char* printed;     // a text standard output or standard error holds
};

const CommandLineCase kCases[] = {
    {"Nothing", "", 2, "usage: vela-host"},
    {"UnknownOption", "--bogus v.prg", 2, "usage: vela-host"},
    {"TwoFiles", "--batch v.prg v.prg", 2, "usage: vela-host"},
    {"ModuleWithoutPath", "--module", 2, "usage: vela-host"},
    {"BatchTable", "--batch customers.dbf", 2, "usage: vela-host"},
    {"Help", "--help", 0, "usage: vela-host"},
    {"ModuleInThisFolder", "--module mymodule.so --batch v.prg", 0, "5.00"},
    {"ModuleWithFolder", "--module ./mymodule.so --batch v.prg", 0, "5.00"},
    {"ModuleMissing", "--module nosuch.so --batch v.prg", 1, "cannot load the module"},
    {"ModuleIsText", "--module notes.txt --batch v.prg", 1, "cannot load the module"},
    {"ModuleIsFolder", "--module . --batch v.prg", 1, "cannot load the module"},
    {"ModuleIsADll", "--module vela50.dll --batch v.prg", 1, "(a Windows DLL: the winelib build loads it)"},
    {"ProgramMissing", "--batch nosuch.prg", 1, "nosuch.prg"},
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {
protected:
    void SetUp() override {
        std::string build = tryit_test::BuildDir();
        ASSERT_FALSE(build.empty()) << "VELA_BUILD_DIR names the build folder";
        std::string pattern = (fs::temp_directory_path() / "vela-command-line-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::copy_file(fs::path(build) / "vela50.so", folder / "mymodule.so");
        std::ofstream(folder / "v.prg") << "? VELAVERS()\n";
        std::ofstream(folder / "notes.txt") << "not a module\n";
        std::ofstream(folder / "vela50.dll") << "MZ\x90" << std::string(60, '\0');   // a Windows module's start
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(CommandLine, GivesItsStatusAndSaysWhy) {
    const CommandLineCase& c = GetParam();
    fs::path printed = folder / "printed";
    std::string command = "cd '" + folder.string() + "' && " + tryit_test::HostCommand() + " " + c.arguments +
                          " >'" + printed.string() + "' 2>&1 </dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    std::string text = tryit_test::ReadFile(printed);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << text;
    EXPECT_NE(text.find(c.printed), std::string::npos) << "vela-host " << c.arguments << " printed:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// Whether the process has a handler of its own for `signal` (its SigCgt mask in /proc).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1;
    }
    return false;
}

// A batch run that a stop signal from outside ends: vela-host's word on standard error
// and 128 + the signal's number, not the signal's own end.
class BatchStop : public CommandLine {};

TEST_F(BatchStop, EndsWithAWordAndTheUsualStatus) {
    std::string pauses;
    for (int i = 0; i < 400; i++) pauses += "{PAUSE 86400}";
    // A browse that pauses for days on the batch clock: it is still running when the
    // signal comes.
    fs::copy_file(fs::path(tryit_test::BuildDir()) / "sample" / "customers.dbf", folder / "customers.dbf");
    std::ofstream(folder / "browse.prg") << "USE customers\nINDEX ON LAST TAG last\n=VELAINIT()\nKEYBOARD \""
                                         << pauses << "\"\nBROWSE\n";
    struct Case {
        int signal;
        const char* word;
    } cases[] = {
        {SIGTERM, "vela-host: terminated (SIGTERM)"},
        {SIGINT, "vela-host: interrupted (SIGINT)"},
        {SIGHUP, "vela-host: hangup (SIGHUP)"},
    };
    for (const Case& c : cases) {
        fs::path err = folder / "err";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            if (chdir(folder.c_str()) != 0) _exit(120);
            std::string host = tryit_test::HostProgram();
            execl(host.c_str(), host.c_str(), "--batch", "browse.prg", static_cast<char*>(nullptr));
            _exit(121);
        }
        // Sent once vela-host has its handlers: before that the signal's own end would come.
        for (int i = 0; i < 1000 && !Catches(pid, c.signal); i++) usleep(10000);
        ASSERT_TRUE(Catches(pid, c.signal)) << c.word;
        kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << c.word << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.word;
        EXPECT_EQ(tryit_test::ReadFile(err), std::string(c.word) + "\n");
    }
}

}  // namespace
