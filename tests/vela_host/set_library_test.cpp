// SET LIBRARY TO in a host program: where a module is found, loading, loading again and
// releasing, each unload running the library's close; the functions of a library not
// loaded do not exist.
#include "module.h"
#include "program/find_file.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tryit::program::FindLibrary;
using tryit::program::LibraryPlaces;

// Takes only the scratch folder from the fixture; the session it sets up is not used.
class FindLibraryIn : public ProgramBench {};

// A bare name found in the program's folder wins, in any letter case. Otherwise vela50 gives the
// third place when that is set, and other names give a path in the host's folder even with no file
// there, as for nosuchlib. A name with a folder skips both: sub/vela50 stays ./sub/vela50 even
// when a module is given.
TEST_F(FindLibraryIn, TheProgramsFolderThenVelaHostsOrAPath) {
    std::string ext = vhost::ModuleExtension();
    // An empty file is enough, since the lookup only needs its name and nothing loads it.
    std::ofstream(dir + "/mine" + ext) << "";
    LibraryPlaces places{dir, "/host/", ""};
    LibraryPlaces withModule{dir, "/host/", "/given/module" + ext};
    struct Case {
        std::string name;
        const LibraryPlaces& places;
        std::string path;
    } cases[] = {
        {"mine", places, dir + "/mine" + ext},
        {"MINE", places, dir + "/mine" + ext},
        {"mine" + ext, places, dir + "/mine" + ext},
        {"vela50", places, "/host/vela50" + ext},
        {"nosuchlib", places, "/host/nosuchlib" + ext},
        {"sub/lib", places, "./sub/lib" + ext},
        {"/abs/lib.mod", places, "/abs/lib.mod"},
        {"vela50", withModule, "/given/module" + ext},
        {"VELA50", withModule, "/given/module" + ext},
        {"vela50" + ext, withModule, "/given/module" + ext},
        {"sub/vela50", withModule, "./sub/vela50" + ext},
        {"mine", withModule, dir + "/mine" + ext},
    };
    for (const Case& c : cases) EXPECT_EQ(FindLibrary(c.name, c.places), c.path) << c.name;
}

// A session that starts without a module, as for a program with SET LIBRARY TO.
class SetLibrary : public ProgramBench {
protected:
    void SetUp() override {
        ProgramBench::SetUp();
        // The interpreter was built on the old session, so it goes before that session is
        // replaced; the frontend is then attached to the new session before a new interpreter is
        // made on it.
        interpreter.reset();
        session = std::make_unique<tryit::Session>(frontend, "");
        frontend.attach(*session);
        interpreter = std::make_unique<tryit::program::Interpreter>(*session, dir + "/test.prg");
        Table("people", {{"Smith", 7}, {"Jones", 8}});
    }
    // The place that starts an error message: At(2) ends in "/test.prg:2: ".
    std::string At(int line) const { return dir + "/test.prg:" + std::to_string(line) + ": "; }
    vhost::Host& host() { return session->host(); }
};

TEST_F(SetLibrary, NoLibraryUntilTheLineRuns) {
    EXPECT_EQ(Run("? VELAVERS()\nSET LIBRARY TO vela50\n? VELAVERS()"),
              At(1) + "VELAVERS(): no such function or array\n5.00\n");
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(session->libraryLoaded());
}

TEST_F(SetLibrary, APathLoadsThatModule) {
    EXPECT_EQ(Run("SET LIBRARY TO " + vhost::DefaultModulePath() + "\n? VELAVERS()"), "5.00\n");
    EXPECT_EQ(errors, 0);
}

TEST_F(SetLibrary, AModuleThatCannotLoadIsAnErrorWithTheLoadersReason) {
    std::string out = Run("SET LIBRARY TO vela50\nSET LIBRARY TO nosuchlib\n? VELAVERS()\n? 'on'");
    std::string expectedStart = At(2) + "cannot load the library nosuchlib: " + vhost::DefaultModulePath("nosuchlib") +
                                vhost::ModuleExtension() + ": ";
    // Only the start is compared, because the loader's own words follow it; substr cuts a shorter
    // output without throwing, so that shows as a mismatch.
    EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart) << out;
    EXPECT_NE(out.find("No such file or directory\n" + At(3) + "VELAVERS(): no such function or array\non\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(errors, 2);
    EXPECT_FALSE(session->libraryLoaded());
}

// Released or loaded again, the library closes first: the search ends and its event
// handler is deactivated.
TEST_F(SetLibrary, EveryUnloadRunsTheLibrarysClose) {
    struct Case {
        const char* unload;
        const char* after;
    } cases[] = {
        {"SET LIBRARY TO", "VELASEARCH(): no such function or array"},
        {"SET LIBRARY TO vela50", "[]"},
    };
    host().keepLog(true);   // the deactivated ids tell that the close ran
    for (const Case& c : cases) {
        Run("SET LIBRARY TO vela50\nUSE people\nINDEX ON UPPER(LAST) TAG last\n=VELAINIT('U')\nKEYBOARD 'jo'\nBROWSE");
        // The round before ended in an error, so this relies on Run counting errors afresh.
        ASSERT_EQ(errors, 0);
        ASSERT_TRUE(host().handlerActive());
        uint32_t handler = host().handlerId();
        // Counted after the search has started, so that exactly one more id must come from the
        // unload itself.
        size_t deactivated = host().deactivatedIds.size();
        // The brackets make an empty search text visible: a library loaded again prints [] and not
        // [JO].
        std::string out = Run(c.unload + std::string("\n? '[' + VELASEARCH() + ']'"));
        EXPECT_FALSE(host().handlerActive()) << c.unload;
        ASSERT_EQ(host().deactivatedIds.size(), deactivated + 1) << c.unload;
        EXPECT_EQ(host().deactivatedIds.back(), handler) << c.unload;
        std::string expected = c.after;
        EXPECT_EQ(out, expected[0] == '[' ? expected + "\n" : At(2) + expected + "\n") << c.unload;
    }
}

}  // namespace
