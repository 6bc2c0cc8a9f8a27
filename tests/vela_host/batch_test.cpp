// Host programs run end to end: vela-host --batch runs each golden program beside the
// sample table, with the module, and its standard output, standard error and exit status
// must be what the program's .out and .err files say (no .err: nothing on standard error).
// The expected outputs were worked out from what the library must do on the sample's
// records, not copied from a run. The same cases run on each build's module: the Linux
// one, and the DLL in the winelib build.
#include "host_program.h"
#include "module.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* name;       // NAME.prg with NAME.out (and NAME.err) in tests/vela_host/programs
    int status;
};

const GoldenCase kCases[] = {
    {"typing", 0},
    {"reset", 0},
    {"near", 0},
    {"calc", 1},
    {"exit_key", 0},
    {"suspend", 0},
    {"errors", 1},
    {"national", 0},
    {"browse_keys", 0},
    {"functions", 0},
    {"cursor", 0},
    {"parse_error", 1},
    {"missing_table", 1},
    {"unknown_field", 1},
    {"run_errors", 1},
    {"library", 1},
};

using tryit_test::BuildDir;
using tryit_test::ReadFile;
using tryit_test::SourceDir;
using vhost::ModuleExtension;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Messages name the program as given on the command line: the test gives its full path,
// and the expected text names the file alone.
std::string WithoutFolder(std::string text, const std::string& folder) {
    std::string prefix = folder + "/";
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

// What a run of vela-host --batch gave.
struct BatchResult {
    int status = -1;
    std::string out, err;
};

class BatchRun {
protected:
    void makeScratch() {
        build = BuildDir();
        source = SourceDir();
        ASSERT_FALSE(build.empty() || source.empty()) << "VELA_BUILD_DIR and VELA_SOURCE_DIR name the folders";
        std::string pattern = (fs::temp_directory_path() / "vela-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }

    // Runs `program` (as the command line names it) beside the sample table: USE finds
    // the table in the current folder. The output is the table's code page bytes, as
    // the expected files hold them, unless `options` say otherwise.
    BatchResult run(const std::string& program, const std::string& options = "--raw",
                    const std::string& locale = "C.UTF-8") const {
        fs::path out = scratch / "out", err = scratch / "err";
        std::string command = "cd " + Quoted(build + "/sample") + " && LC_ALL=" + locale + " " +
                              tryit_test::HostCommand() + " --batch " +
                              options + " " + Quoted(program) + " >" + Quoted(out.string()) + " 2>" +
                              Quoted(err.string());
        int status = std::system(command.c_str());
        BatchResult r;
        if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    std::string build, source;
    fs::path scratch;
};

// Runs of programs the test writes itself, into its scratch folder.
class BatchProgram : public BatchRun, public ::testing::Test {
protected:
    void SetUp() override { makeScratch(); }
    void TearDown() override { fs::remove_all(scratch); }
};

class Golden : public BatchRun, public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override { makeScratch(); }
    void TearDown() override { fs::remove_all(scratch); }
};

TEST_P(Golden, PrintsWhatTheLibraryDid) {
    const GoldenCase& c = GetParam();
    fs::path expected = fs::path(source) / "tests/vela_host/programs";
    fs::path program = expected / (std::string(c.name) + ".prg");
    ASSERT_TRUE(fs::exists(program)) << program;
    BatchResult r = run(program.string());

    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(WithoutFolder(r.out, program.parent_path().string()), ReadFile(expected / (std::string(c.name) + ".out")));
    fs::path expectedErr = expected / (std::string(c.name) + ".err");
    EXPECT_EQ(WithoutFolder(r.err, program.parent_path().string()), fs::exists(expectedErr) ? ReadFile(expectedErr) : "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// The manual's examples: every examples/NAME.prg, run as a reader runs it, by its name in
// the sample folder (the build copies the examples there). It runs to its end, prints
// its output examples/NAME.out when there is one, and nothing on standard error (or what
// NAME.err says); its status is 1 when an error occurred.
std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    fs::path examples = fs::path(SourceDir()) / "examples";
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(examples, failed)) {
        fs::path file = entry.path();
        if (file.extension() == ".prg") names.push_back(file.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Example : public BatchRun, public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { makeScratch(); }
    void TearDown() override { fs::remove_all(scratch); }
};

TEST_P(Example, PrintsItsOutput) {
    fs::path expected = fs::path(source) / "examples" / GetParam();
    std::string program = GetParam() + ".prg";
    ASSERT_TRUE(fs::exists(fs::path(build) / "sample" / program)) << "the build copies " << program << " to the sample";
    BatchResult r = run(program);

    // Status 1 exactly when its output shows an error ("NAME.prg:line: ...").
    fs::path expectedOut = fs::path(expected).replace_extension(".out");
    bool showsError = ReadFile(expectedOut).find(program + ":") != std::string::npos;
    EXPECT_EQ(r.status, showsError ? 1 : 0);
    if (fs::exists(expectedOut)) {
        EXPECT_EQ(r.out, ReadFile(expectedOut));
    }
    fs::path expectedErr = fs::path(expected).replace_extension(".err");
    EXPECT_EQ(r.err, fs::exists(expectedErr) ? ReadFile(expectedErr) : "");
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(ExampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;  // a test name takes letters, digits and _
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// SET LIBRARY TO vela50 loads the module --module names.
TEST_F(BatchProgram, ModuleOptionIsTheModuleVela50Names) {
    fs::path program = scratch / "load.prg";
    std::ofstream(program) << "SET LIBRARY TO vela50\n? VELAVERS()\n";
    std::string missing = (scratch / "none").string() + ModuleExtension();
    BatchResult r = run(program.string(), "--raw --module " + Quoted(missing));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(program.string() + ":1: cannot load the library vela50: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(missing), std::string::npos) << "the loader's reason names the module: " << r.out;
    EXPECT_NE(r.out.find(program.string() + ":2: VELAVERS(): no such function or array"), std::string::npos) << r.out;

    r = run(program.string(), "--raw --module " + Quoted(build + "/vela50" + ModuleExtension()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "5.00\n");
}

// The same program saved as UTF-8 and in code page 850 types "ødeg" on the sample table
// and finds Ødegård; what it prints is in the locale's character set, or the table's
// bytes with --raw.
TEST_F(BatchProgram, ProgramTextAndOutputFollowTheirEncodings) {
    auto program = [](const std::string& oSlash) {
        return "USE customers\nINDEX ON UPPER(LAST) TAG LAST\n"
               "DIMENSION _VELAINTER(1, 2)\n_VELAINTER(1, 1) = 155\n_VELAINTER(1, 2) = 157\n"
               "=VELAINIT(\"U\")\nKEYBOARD \"" + oSlash + "deg\"\nBROWSE\n? LAST, VELAFOUND()\n";
    };
    std::ofstream(scratch / "utf8.prg") << program("\xC3\xB8");   // ø in UTF-8
    std::ofstream(scratch / "cp850.prg") << program("\x9B");       // ø in code page 850
    const std::string padding(13, ' ');   // LAST is 20 wide
    struct Case {
        const char* file;
        const char* options;
        const char* locale;
        std::string out;
    } cases[] = {
        {"utf8.prg", "", "C.UTF-8", "\xC3\x98" "deg\xC3\xA5" "rd" + padding + " .T.\n"},
        {"cp850.prg", "", "C.UTF-8", "\xC3\x98" "deg\xC3\xA5" "rd" + padding + " .T.\n"},
        {"utf8.prg", "--raw", "C.UTF-8", "\x9D" "deg\x86" "rd" + padding + " .T.\n"},
        {"cp850.prg", "--raw", "C", "\x9D" "deg\x86" "rd" + padding + " .T.\n"},
        {"cp850.prg", "", "C", "?deg?rd" + padding + " .T.\n"},
    };
    for (const Case& c : cases) {
        BatchResult r = run((scratch / c.file).string(), c.options, c.locale);
        EXPECT_EQ(r.status, 0) << c.file << " " << c.options << " " << c.locale << r.out << r.err;
        EXPECT_EQ(r.out, c.out) << c.file << " " << c.options << " " << c.locale;
    }
}

// A character of a UTF-8 program that the table's code page lacks is an error of the
// statement that uses it.
TEST_F(BatchProgram, ACharacterTheCodePageLacksIsAnError) {
    fs::path program = scratch / "omega.prg";
    std::ofstream(program) << "USE customers\nKEYBOARD \"\xCE\xA9\"\n? \"a\xCE\xA9\"\n? \"\xC3\x98\"\n";
    BatchResult r = run(program.string());
    EXPECT_EQ(r.status, 1);
    std::string lacks = ": a text of the program holds U+03A9, which code page 850 lacks\n";
    EXPECT_EQ(r.out, program.string() + ":2" + lacks + program.string() + ":3" + lacks + "\x9D\n");
}

}  // namespace
