// Host programs run end to end: vela-host --batch runs each golden program beside the
// sample table, with the module, and its standard output, standard error and exit status
// must be what the program's .out and .err files say (no .err: nothing on standard error).
// The expected outputs were worked out from what the library must do on the sample's
// records, not copied from a run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* name;       // NAME.prg with NAME.out (and NAME.err) in tests/vela_host/programs
    int status;
    const char* program;    // another program to run, relative to the build folder ("" none)
};

const GoldenCase kCases[] = {
    {"typing", 0, ""},
    {"reset", 0, ""},
    {"near", 0, ""},
    {"calc", 0, ""},
    {"exit_key", 0, ""},
    {"suspend", 0, ""},
    {"errors", 0, ""},
    {"national", 0, ""},
    {"browse_keys", 0, ""},
    {"functions", 0, ""},
    {"parse_error", 1, ""},
    {"missing_table", 1, ""},
    {"unknown_field", 1, ""},
    // The example beside the sample, as the build copies it there.
    {"example_customers", 0, "sample/customers.prg"},
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Messages name the program as given on the command line: the test gives its full path,
// and the expected text names the file alone.
std::string WithoutFolder(std::string text, const std::string& folder) {
    std::string prefix = folder + "/";
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override {
        build = Env("VELA_BUILD_DIR");
        source = Env("VELA_SOURCE_DIR");
        ASSERT_FALSE(build.empty() || source.empty()) << "VELA_BUILD_DIR and VELA_SOURCE_DIR name the folders";
        std::string pattern = (fs::temp_directory_path() / "vela-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::string build, source;
    fs::path scratch;
};

TEST_P(Golden, PrintsWhatTheLibraryDid) {
    const GoldenCase& c = GetParam();
    fs::path expected = fs::path(source) / "tests/vela_host/programs";
    fs::path program = *c.program != '\0' ? fs::path(build) / c.program : expected / (std::string(c.name) + ".prg");
    ASSERT_TRUE(fs::exists(program)) << program;
    fs::path out = scratch / "out", err = scratch / "err";
    // Run beside the sample table: USE finds it in the current folder.
    std::string command = "cd " + Quoted(build + "/sample") + " && " + Quoted(build + "/vela-host") + " --batch " +
                          Quoted(program.string()) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;

    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(Read(out), Read(expected / (std::string(c.name) + ".out")));
    fs::path expectedErr = expected / (std::string(c.name) + ".err");
    EXPECT_EQ(WithoutFolder(Read(err), program.parent_path().string()),
              fs::exists(expectedErr) ? Read(expectedErr) : "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
