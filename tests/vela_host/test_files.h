// What the try-it program's tests read from outside: the folders ctest names in
// VELA_BUILD_DIR and VELA_SOURCE_DIR (empty when unset), and whole files as bytes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tryit_test {

inline std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline std::string BuildDir() { return EnvironmentText("VELA_BUILD_DIR"); }
inline std::string SourceDir() { return EnvironmentText("VELA_SOURCE_DIR"); }

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tryit_test
