// vela-host's command line, as a careless person types it: what each gives, by exit
// status and what is printed (2 and the usage for a wrong command line, 1 and the
// reason for a module that cannot be loaded, 0 for a run).
#include "host_program.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CommandLineCase {
    const char* name;
    const char* arguments;   // after the program's name, run in a folder holding v.prg,
                             // notes.txt and mymodule.so (a copy of the module)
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

}  // namespace
