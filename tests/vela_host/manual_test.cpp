// The user's manual, docs/Vela.md, stays true to the library and its examples:
// - each marked code block holds exactly the file of examples/ it names (programs and
//   outputs are in code page 850, as the sample table; the manual in UTF-8), and every
//   file there is shown;
// - Vela.doc, the manual as plain text in code page 437, prints every example file as it
//   is: read back from code page 437 it is the file, so a program copied from it runs
//   and prints what Vela.doc shows;
// - (each example program runs in batch beside the sample table and prints its .out:
//   batch_test.cpp, on each build's module);
// - the manual has an entry for every function of the function table, names every
//   memory variable, host setting and expression the library reads, quotes every message
//   text the library can raise and gives every error number of its own. All of these are
//   collected from the library's sources, so a new one that the manual misses fails here.
#include "test_files.h"
#include "workarea/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tryit_test::BuildDir;
using tryit_test::ReadFile;
using tryit_test::SourceDir;

// ---------------------------------------------------------------------------------------
// The manual's marked blocks: a line "<!-- example NAME -->" or "<!-- output NAME -->",
// then a fenced block whose lines are the file's.

struct MarkedBlock {
    std::string kind;   // "example" or "output"
    std::string text;   // the block's lines, each ended by a line feed
};

std::map<std::string, MarkedBlock> MarkedBlocks(const std::string& manual, std::vector<std::string>& problems) {
    std::map<std::string, MarkedBlock> blocks;
    static const std::regex kMark(R"(<!-- (example|output) (\S+) -->)");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= manual.size()) {
        size_t end = manual.find('\n', start);
        if (end == std::string::npos) end = manual.size();
        lines.push_back(manual.substr(start, end - start));
        start = end + 1;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, kMark)) continue;
        std::string name = m[2];
        if (i + 1 >= lines.size() || lines[i + 1].rfind("```", 0) != 0) {
            problems.push_back(name + ": no code block after its mark");
            continue;
        }
        MarkedBlock block{m[1], ""};
        size_t j = i + 2;
        for (; j < lines.size() && lines[j] != "```"; j++) block.text += lines[j] + "\n";
        if (j == lines.size()) problems.push_back(name + ": its code block does not end");
        if (!blocks.emplace(name, block).second) problems.push_back(name + ": marked twice");
        i = j;
    }
    return blocks;
}

class Manual : public ::testing::Test {
protected:
    void SetUp() override {
        source = SourceDir();
        ASSERT_FALSE(source.empty()) << "VELA_SOURCE_DIR names the source folder";
        manual = ReadFile(fs::path(source) / "docs/Vela.md");
        ASSERT_FALSE(manual.empty()) << "docs/Vela.md";
    }

    // The example files, programs and outputs, sorted by name.
    std::vector<fs::path> ExampleFiles(const std::string& extension) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(fs::path(source) / "examples")) {
            if (entry.path().extension() == extension) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string source, manual;
};

TEST_F(Manual, ShowsEveryExampleFileAsItIs) {
    std::vector<std::string> problems;
    std::map<std::string, MarkedBlock> blocks = MarkedBlocks(manual, problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    const tryit::CodePage& cp850 = *tryit::CodePage::Numbered(850);
    std::set<std::string> files;
    for (const char* extension : {".prg", ".out"}) {
        for (const fs::path& file : ExampleFiles(extension)) {
            std::string name = file.filename().string();
            files.insert(name);
            auto block = blocks.find(name);
            if (block == blocks.end()) {
                ADD_FAILURE() << "docs/Vela.md shows no examples/" << name;
                continue;
            }
            EXPECT_EQ(block->second.kind, std::string(extension) == ".prg" ? "example" : "output") << name;
            EXPECT_EQ(block->second.text, cp850.toUtf8(ReadFile(file)))
                << "the block of examples/" << name << " in docs/Vela.md differs from the file";
        }
    }
    for (const auto& [name, block] : blocks) {
        EXPECT_TRUE(files.count(name) == 1) << "docs/Vela.md marks a block for examples/" << name << ", which is missing";
    }
    EXPECT_FALSE(files.empty());
}

// ---------------------------------------------------------------------------------------
// Vela.doc as scripts/manual_text.py makes it: its lines in UTF-8, read from code page 437.

std::vector<std::string> LinesOf(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find(end, start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        lines.push_back(line.erase(line.find_last_not_of(' ') + 1));   // as the text prints it
        start = stop + end.size();
    }
    return lines;
}

std::vector<std::string> PlainTextLines(const std::string& source) {
    fs::path doc = fs::path(BuildDir()) / "manual_test_Vela.doc";
    std::string command = "python3 '" + source + "/scripts/manual_text.py' '" + source + "/docs/Vela.md' '" +
                          doc.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return LinesOf(tryit::CodePage::Numbered(437)->toUtf8(ReadFile(doc)), "\r\n");
}

// Where the lines stand in the text, each after the same indentation; npos if nowhere.
size_t FindBlock(const std::vector<std::string>& text, const std::vector<std::string>& block) {
    for (size_t at = 0; !block.empty() && at + block.size() <= text.size(); at++) {
        const std::string& first = text[at];
        if (first.size() < block[0].size() || first.compare(first.size() - block[0].size(), std::string::npos, block[0]) != 0) {
            continue;
        }
        std::string indent = first.substr(0, first.size() - block[0].size());
        if (indent.find_first_not_of(' ') != std::string::npos) continue;
        bool all = true;
        for (size_t i = 0; all && i < block.size(); i++) {
            all = text[at + i] == (block[i].empty() ? "" : indent + block[i]);
        }
        if (all) return at;
    }
    return std::string::npos;
}

TEST_F(Manual, PlainTextPrintsEveryExampleAsItRuns) {
    ASSERT_FALSE(BuildDir().empty()) << "VELA_BUILD_DIR names the build folder";
    std::vector<std::string> doc = PlainTextLines(source);
    ASSERT_FALSE(doc.empty()) << "scripts/manual_text.py made no Vela.doc";
    const tryit::CodePage& cp850 = *tryit::CodePage::Numbered(850);
    size_t count = 0;
    for (const char* extension : {".prg", ".out"}) {
        for (const fs::path& file : ExampleFiles(extension)) {
            std::vector<std::string> lines = LinesOf(cp850.toUtf8(ReadFile(file)), "\n");
            EXPECT_NE(FindBlock(doc, lines), std::string::npos)
                << "Vela.doc does not print examples/" << file.filename().string()
                << " as it is: read back from code page 437 some line differs";
            count++;
        }
    }
    EXPECT_GT(count, 0u);
}

// ---------------------------------------------------------------------------------------
// What the library's sources say: string literals with what stands before each.

struct Literal {
    std::string text;     // adjacent literals joined, escapes decoded
    std::string before;   // the code of the statement before it, comments left out
};

// The string literals of a C++ source, comments skipped; adjacent literals are one.
std::vector<Literal> LiteralsOf(const std::string& code) {
    std::vector<Literal> literals;
    std::string statement;
    bool joinNext = false;
    for (size_t i = 0; i < code.size(); i++) {
        char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            i++;
            continue;
        }
        if (c == '\'') {   // a character literal, which may hold a quote
            size_t close = code.find('\'', i + (code[i + 1] == '\\' ? 3 : 2));
            statement += code.substr(i, close - i + 1);
            i = close;
            continue;
        }
        if (c != '"') {
            if (c == ';' || c == '{' || c == '}') {
                statement.clear();
            } else {
                statement += c;
            }
            if (!std::isspace(static_cast<unsigned char>(c))) joinNext = false;
            continue;
        }
        std::string text;
        for (i++; i < code.size() && code[i] != '"'; i++) {
            if (code[i] != '\\') {
                text += code[i];
                continue;
            }
            char e = code[++i];
            if (e == 'n') {
                text += '\n';
            } else if (e == 't') {
                text += '\t';
            } else if (e == 'x') {
                size_t used = 0;
                text += static_cast<char>(std::stoi(code.substr(i + 1, 2), &used, 16));
                i += used;
            } else {
                text += e;
            }
        }
        if (joinNext && !literals.empty()) {
            literals.back().text += text;
        } else {
            literals.push_back({text, statement});
        }
        statement += "\"\"";
        joinNext = true;
    }
    return literals;
}

std::vector<fs::path> LibrarySources(const std::string& source) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "src")) {
        std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A message the library gives the user: a literal passed to a raising routine or to the
// formatter of messages, directly or through a named constant that is.
std::vector<std::string> MessagesOf(const std::string& code) {
    static const std::regex kCallBefore(R"((\w*Raise\w*|FormatText)\s*\([^()]*$)");
    static const std::regex kConstant(R"(const\s+char\s+(k\w+)\s*\[\s*\]\s*=\s*$)");
    std::vector<std::string> messages;
    for (const Literal& literal : LiteralsOf(code)) {
        std::smatch m;
        if (std::regex_search(literal.before, kCallBefore)) {
            messages.push_back(literal.text);
        } else if (std::regex_search(literal.before, m, kConstant)) {
            std::regex use("(\\w*Raise\\w*\\(\\s*|FormatText\\([^;]*\\b)" + m[1].str() + "\\b");
            if (std::regex_search(code, use)) messages.push_back(literal.text);
        }
    }
    return messages;
}

// A message as a pattern: its printf conversions stand for what they print.
std::regex PatternOf(const std::string& line) {
    std::string pattern;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == '%' && i + 1 < line.size()) {
            size_t end = line.find_first_of("ds", i + 1);
            pattern += line[end] == 'd' ? "-?[0-9]+" : ".+";
            i = end;
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            pattern += std::string("\\") + c;
        } else {
            pattern += c;
        }
    }
    return std::regex(pattern);
}

TEST_F(Manual, QuotesEveryMessageOfTheLibrary) {
    size_t count = 0;
    for (const fs::path& file : LibrarySources(source)) {
        for (const std::string& message : MessagesOf(ReadFile(file))) {
            size_t start = 0;
            for (;;) {   // a message of several lines: each line is quoted
                size_t end = message.find('\n', start);
                std::string line = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
                count++;
                EXPECT_TRUE(std::regex_search(manual, PatternOf(line)))
                    << "docs/Vela.md does not quote \"" << line << "\" (" << file.filename().string() << ")";
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    }
    EXPECT_GT(count, 0u) << "no message found in src/";
}

TEST_F(Manual, HasAnEntryForEveryFunctionOfTheTable) {
    std::string table = ReadFile(fs::path(source) / "src/functions/function_table.cpp");
    static const std::regex kRow(R"re(\{\s*"([A-Z]+)"\s*,\s*&)re");
    size_t count = 0;
    for (std::sregex_iterator it(table.begin(), table.end(), kRow), end; it != end; ++it, count++) {
        std::string name = (*it)[1];
        EXPECT_NE(manual.find("\n### " + name + "\n"), std::string::npos) << "docs/Vela.md has no entry ### " << name;
    }
    EXPECT_GT(count, 0u) << "no row found in the function table";
}

// Memory variables ("_NAME"), host settings ("SET('NAME')") and other expressions the
// library has the host evaluate ("NAME()").
TEST_F(Manual, NamesWhatTheLibraryReadsFromTheHost) {
    static const std::regex kVariable(R"(_[A-Z]+)");
    static const std::regex kSetting(R"(SET\('([A-Z]+)'\))");
    static const std::regex kExpression(R"([A-Z]+\(\))");
    std::set<std::string> wanted;
    for (const fs::path& file : LibrarySources(source)) {
        for (const Literal& literal : LiteralsOf(ReadFile(file))) {
            std::smatch m;
            if (std::regex_match(literal.text, kVariable)) wanted.insert("`" + literal.text + "`");
            if (std::regex_match(literal.text, m, kSetting)) wanted.insert("SET " + m[1].str());
            if (std::regex_match(literal.text, kExpression)) wanted.insert("`" + literal.text + "`");
        }
    }
    EXPECT_GE(wanted.size(), 1u);
    for (const std::string& name : wanted) {
        EXPECT_NE(manual.find(name), std::string::npos) << "docs/Vela.md does not name " << name;
    }
}

// The library's own error numbers, named once in the boundary header.
TEST_F(Manual, GivesEveryErrorNumberOfTheLibrary) {
    std::string records = ReadFile(fs::path(source) / "src/bridge/records.h");
    static const std::regex kError(R"(VELA_CONSTANT\(\w+,\s*kError\w+,\s*([0-9]+)\))");
    size_t count = 0;
    for (std::sregex_iterator it(records.begin(), records.end(), kError), end; it != end; ++it, count++) {
        std::string entry = "| Error " + (*it)[1].str() + " |";
        EXPECT_NE(manual.find(entry), std::string::npos) << "docs/Vela.md has no row " << entry;
    }
    EXPECT_GT(count, 0u) << "no error number found in records.h";
}

}  // namespace
