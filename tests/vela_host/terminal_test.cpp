// The terminal browse as a person uses it: vela-host runs in a tmux pane on the sample
// table, the test types as a person would and reads the screen back.
#include "host_program.h"
#include "terminal_tmux.h"
#include "test_files.h"
#include "workarea/table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using tryit_test::BuildDir;
using tryit_test::Quoted;
using tryit_test::Screen;
using tryit_test::TmuxPane;

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class TerminalBrowse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BuildDir().empty()) << "VELA_BUILD_DIR names the build directory";
        program = tryit_test::HostProgram();
        sampleDir = BuildDir() + "/sample";
        ASSERT_TRUE(std::filesystem::exists(program)) << program;
        std::string error;
        table = tryit::Table::Open(sampleDir + "/customers.dbf", error);
        ASSERT_NE(table, nullptr) << error;
        last = table->fieldIndex("LAST");
        first = table->fieldIndex("FIRST");
        ASSERT_GE(last, 0);
        ASSERT_GE(first, 0);
    }
    void TearDown() override {
        if (!programDir.empty()) std::filesystem::remove_all(programDir);
    }

    // A host program NAME written with `text` into a folder of this test's own; gives
    // its path.
    std::string ProgramFile(const std::string& name, const std::string& text) {
        if (programDir.empty()) {
            programDir = (std::filesystem::temp_directory_path() / ("vela-terminal-" + std::to_string(::getpid())))
                             .string();
            std::filesystem::create_directories(programDir);
        }
        std::string path = programDir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // The program has ended, with status 0.
    static void ExpectCleanExit(const TmuxPane& pane) {
        int status = -1;
        ASSERT_TRUE(pane.waitForExit(status)) << pane.screen().dump();
        EXPECT_EQ(status, 0);
    }

    // The record a seek of `key` (UTF-8, as the key shows) stops on in UPPER(LAST)
    // order: the least key that starts with it, the first record among equal keys.
    int FirstInOrder(const std::string& keyUtf8) const {
        const tryit::CodePage& page = table->codePage();
        std::string sought;
        for (char32_t c : Decoded(keyUtf8)) sought += static_cast<char>(page.byteOf(c));
        int best = 0;
        std::string bestKey;
        for (int r = 1; r <= table->recordCount(); r++) {
            std::string key = page.upper(table->value(r, last).text);
            if (key.compare(0, sought.size(), sought) != 0) continue;
            if (best == 0 || key < bestKey) best = r, bestKey = key;
        }
        return best;
    }

    static std::u32string Decoded(const std::string& utf8) {
        std::u32string out;
        for (size_t i = 0; i < utf8.size();) {
            unsigned char b = static_cast<unsigned char>(utf8[i]);
            int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;
            char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : (b & 0x0F);
            for (int k = 1; k <= more; k++) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            out += c;
            i += static_cast<size_t>(more) + 1;
        }
        return out;
    }

    std::string Shown(int record, int field) const {
        return Trimmed(table->codePage().toUtf8(table->shown(record, field)));
    }

    // The highlighted row is this record's, and the status line names it.
    bool ShowsRecord(const Screen& s, int record) const {
        std::string row = s.line(s.highlighted());
        return row.find(Shown(record, last)) != std::string::npos &&
               row.find(Shown(record, first)) != std::string::npos &&
               s.contains("Record " + std::to_string(record) + "/" + std::to_string(table->recordCount()));
    }

    std::string program, sampleDir, programDir;
    std::unique_ptr<tryit::Table> table;
    int last = -1, first = -1;
};

// Typed in lower case, national letters too: the pointer goes to the first match in
// UPPER(LAST) order, and the library's own window shows its label and the key. The
// window shows the key only until the pause reset clears it, so the key is looked for
// on any screen read while the record is awaited.
TEST_F(TerminalBrowse, HighlightFollowsTypingAndTheOwnWindowShowsTheKey) {
    TmuxPane pane(tryit_test::HostCommand() + " customers.dbf", sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS") && s.contains("Seek:"); }, s))
        << s.dump();

    struct Step {
        const char* typed;   // as a person types it, UTF-8
        const char* key;     // the key as the library upper-cases and shows it
    };
    const Step steps[] = {{"smi", "SMI"}, {"ñ", "Ñ"}, {"öz", "ÖZ"}, {"mü", "MÜ"}};
    for (const Step& step : steps) {
        int record = FirstInOrder(step.key);
        ASSERT_GT(record, 0) << step.key;
        ASSERT_TRUE(pane.press("C-y"));   // a fresh key, whatever the pause did
        ASSERT_TRUE(pane.type(step.typed));
        bool keyShown = false;
        std::string own = std::string("Seek:") + step.key;
        EXPECT_TRUE(pane.waitFor([&](const Screen& s) {
            keyShown = keyShown || s.contains(own);
            return keyShown && ShowsRecord(s, record);
        }, s)) << step.typed << ": record " << record << (keyShown ? "" : ", the key never showed") << "\n"
               << s.dump();
    }

    ASSERT_TRUE(pane.press("Escape"));
    ExpectCleanExit(pane);
}

// The inline display: the library writes the key at the cursor of the window that was
// current when the search started, here the screen behind the browse, and leaves it there
// when the search ends. The program sets a long reset interval so that the key stays.
TEST_F(TerminalBrowse, InlineDisplayWritesTheKeyAtTheCursor) {
    std::string programPath = ProgramFile("inline.prg",
                                          "USE customers\n"
                                          "INDEX ON UPPER(LAST) TAG LAST\n"
                                          "_VDBLCLICK = 60\n"
                                          "=VELAINIT('U', '', '*')\n"
                                          "BROWSE\n");
    TmuxPane pane(tryit_test::HostCommand() + " " + Quoted(programPath), sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS"); }, s)) << s.dump();

    int record = FirstInOrder("SMI");
    ASSERT_GT(record, 0);
    ASSERT_TRUE(pane.type("smi"));
    EXPECT_TRUE(pane.waitFor([&](const Screen& s) {
        return ShowsRecord(s, record) && s.contains("VELASEARCH() \"SMI\"");
    }, s)) << s.dump();
    EXPECT_FALSE(s.contains("Seek:")) << "no window of the library's own\n" << s.dump();

    // Esc ends the search and the browse; the program's end shows the screen, with the
    // key where the library wrote it.
    ASSERT_TRUE(pane.press("Escape"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) {
        return s.contains("Press any key") && !s.contains("CUSTOMERS") && s.contains("SMI");
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("x"));
    ExpectCleanExit(pane);
}

// A message box and a host error: each a centred box over the screen that a key closes,
// the program going on after it.
TEST_F(TerminalBrowse, BoxesWaitForAKey) {
    std::string programPath = ProgramFile("boxes.prg",
                                          "=VELAABOUT()\n"
                                          "=VELAPERS('keylen')\n"
                                          "? 'after the boxes'\n");
    TmuxPane pane(tryit_test::HostCommand() + " " + Quoted(programPath), programDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    const std::string usage = "usage: =VelaPers('Type', [value])";
    // The about box shows the button the library gave it; the error box says a key closes it.
    EXPECT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("Incremental browse search") && s.contains("[ Ok ]"); }, s))
        << s.dump();
    EXPECT_FALSE(s.contains("press a key")) << s.dump();
    EXPECT_FALSE(s.contains(usage)) << "the error waits for the first box\n" << s.dump();
    ASSERT_TRUE(pane.press("Enter"));
    EXPECT_TRUE(pane.waitFor([&](const Screen& s) {
        return s.contains(usage) && s.contains("press a key") && !s.contains("Incremental browse search");
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Space"));
    EXPECT_TRUE(pane.waitFor([&](const Screen& s) {
        return s.contains("after the boxes") && s.contains("Press any key") && !s.contains(usage);
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    int status = -1;
    ASSERT_TRUE(pane.waitForExit(status)) << pane.screen().dump();
    EXPECT_EQ(status, 1) << "the library's error counts";
}

// The inline display after `?`: the key goes at the cursor, right after the printed
// text on its line, which stays whole.
TEST_F(TerminalBrowse, InlineDisplayFollowsWhatQuestionMarkPrinted) {
    std::string programPath = ProgramFile("inline_after.prg",
                                          "USE customers\n"
                                          "INDEX ON UPPER(LAST) TAG LAST\n"
                                          "_VDBLCLICK = 60\n"
                                          "? 'Inline here ->'\n"
                                          "=VELAINIT('U', '', '*')\n"
                                          "BROWSE\n");
    TmuxPane pane(tryit_test::HostCommand() + " " + Quoted(programPath), sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS"); }, s)) << s.dump();
    ASSERT_TRUE(pane.type("smi"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("VELASEARCH() \"SMI\""); }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) {
        return s.contains("Press any key") && s.contains("Inline here ->SMI");
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("x"));
    ExpectCleanExit(pane);
}

// A typed-ahead pause of a day: the person's key ends it and is handled as usual. Typed
// letters are searched; Esc closes the browse.
TEST_F(TerminalBrowse, APersonsKeyEndsATypedAheadPause) {
    std::string programPath = ProgramFile("pause.prg",
                                          "USE customers\n"
                                          "INDEX ON UPPER(LAST) TAG LAST\n"
                                          "=VELAINIT('U', '', 'Seek:')\n"
                                          "KEYBOARD '{PAUSE 86400}'\n"
                                          "BROWSE TITLE 'First'\n"
                                          "KEYBOARD '{PAUSE 86400}'\n"
                                          "BROWSE TITLE 'Second'\n"
                                          "? 'after the pauses'\n");
    TmuxPane pane(tryit_test::HostCommand() + " " + Quoted(programPath), sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains(" First "); }, s)) << s.dump();
    int record = FirstInOrder("SMI");
    ASSERT_GT(record, 0);
    ASSERT_TRUE(pane.type("smi"));
    EXPECT_TRUE(pane.waitFor([&](const Screen& s) { return ShowsRecord(s, record); }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));   // ends the first browse
    // The second browse starts in its pause; Esc ends the pause and the browse.
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains(" Second "); }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) {
        return s.contains("after the pauses") && s.contains("Press any key");
    }, s)) << s.dump();
    ASSERT_TRUE(pane.press("x"));
    ExpectCleanExit(pane);
}

// Sequences of no key of the host between typed letters (a mouse report, an unknown
// function key, bracketed paste markers around pasted letters) leave only the letters
// in the key.
TEST_F(TerminalBrowse, UnknownSequencesStayOutOfTheKey) {
    TmuxPane pane(tryit_test::HostCommand() + " customers.dbf", sampleDir);
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS") && s.contains("Seek:"); }, s))
        << s.dump();
    ASSERT_TRUE(pane.type("s\x1b[<0;12;4M\x1b[<0;12;4m\x1b[99~\x1b[200~mi\x1b[201~"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("VELASEARCH() \"SMI\""); }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    ExpectCleanExit(pane);
}

// Below 80 columns the library's own window (columns 55 to 78) is moved left to end at
// the last column: the label and the key stay in sight.
TEST_F(TerminalBrowse, ANarrowTerminalShowsTheKey) {
    TmuxPane pane(tryit_test::HostCommand() + " customers.dbf", sampleDir, TmuxPane::Options{60, 24, true});
    ASSERT_TRUE(pane.started());
    Screen s;
    ASSERT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("CUSTOMERS") && s.contains("Seek:"); }, s))
        << s.dump();
    ASSERT_TRUE(pane.type("smi"));
    EXPECT_TRUE(pane.waitFor([](const Screen& s) { return s.contains("Seek:SMI"); }, s)) << s.dump();
    ASSERT_TRUE(pane.press("Escape"));
    ExpectCleanExit(pane);
}

}  // namespace
