// The bench of the table tests: a temporary folder per test, the programs that write
// tables (the sample writer, shapelib's tools, python3-dbf) run into it, and the bytes
// of a file to read and edit.
#pragma once

#include "test_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TableFiles : public ::testing::Test {
public:
    // Runs a shell command; its output goes to the test's log.
    static int Run(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vela-tables-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // The build folder: where the sample writer and the module are.
    static std::string BuildDir() {
        std::string fromCtest = tryit_test::BuildDir();
        if (!fromCtest.empty()) return fromCtest;
        return std::filesystem::canonical("/proc/self/exe").parent_path().string();
    }

    // The sample table of `count` customers, written by the project's generator.
    std::string Sample(const std::string& name, int count) {
        std::string out = path(name);
        EXPECT_EQ(Run(BuildDir() + "/sample_writer " + out + " " + std::to_string(count)), 0);
        return out;
    }

    static std::vector<char> Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& file, const std::vector<char>& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string dir;
};
