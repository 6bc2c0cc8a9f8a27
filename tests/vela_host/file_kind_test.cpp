// Names that lead to something other than a regular file: vela-host refuses each at once,
// as the table to browse, as the program to run and as the table of a USE, with a
// message that names the file and says what it is, and exit status 1. A FIFO would
// block the open: the runs are bounded by `timeout` so that such a fault fails the
// test instead of hanging it.
#include "file_kind.h"
#include "host_program.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

enum class Kind { kMissing, kFolder, kFifo, kDevice, kSocket, kLinkToFifo, kLinkToFolder, kDanglingLink };

struct KindCase {
    const char* name;
    Kind kind;
    const char* says;
};

const KindCase kKinds[] = {
    {"Missing", Kind::kMissing, "no such file"},
    {"Folder", Kind::kFolder, "is a folder"},
    {"Fifo", Kind::kFifo, "is a FIFO"},
    {"Device", Kind::kDevice, "is a device"},
    {"Socket", Kind::kSocket, "is a socket"},
    {"LinkToFifo", Kind::kLinkToFifo, "is a FIFO"},
    {"LinkToFolder", Kind::kLinkToFolder, "is a folder"},
    {"DanglingLink", Kind::kDanglingLink, "no such file"},
};

class OddFile : public TableFiles, public ::testing::WithParamInterface<KindCase> {
protected:
    // Makes `file` the case's kind of thing.
    void Make(const std::string& file) {
        switch (GetParam().kind) {
        case Kind::kMissing: break;
        case Kind::kFolder: fs::create_directory(file); break;
        case Kind::kFifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); break;
        case Kind::kDevice: fs::create_symlink("/dev/null", file); break;
        case Kind::kSocket: MakeSocket(file); break;
        case Kind::kLinkToFifo:
            ASSERT_EQ(mkfifo((file + ".fifo").c_str(), 0600), 0);
            fs::create_symlink(file + ".fifo", file);
            break;
        case Kind::kLinkToFolder:
            fs::create_directory(file + ".folder");
            fs::create_symlink(file + ".folder", file);
            break;
        case Kind::kDanglingLink: fs::create_symlink(file + ".gone", file); break;
        }
    }

    // A socket bound at `file`; it stays open until the test ends.
    void MakeSocket(const std::string& file) {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketFd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(file.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, file.c_str(), file.size() + 1);
        ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    }

    void TearDown() override {
        if (socketFd >= 0) close(socketFd);
        TableFiles::TearDown();
    }

    // Runs vela-host with `arguments` in the test's folder; gives its status, and what it
    // printed on both streams in `output`.
    int Host(const std::string& arguments, std::string& output) {
        std::string log = path("output");
        int status = Run("cd '" + dir + "' && timeout 20 " + tryit_test::HostCommand() + " " + arguments +
                         " </dev/null >'" + log + "' 2>&1");
        output = tryit_test::ReadFile(log);
        return status;
    }

    int socketFd = -1;
};

TEST_P(OddFile, TheCheckSaysWhatItIs) {
    Make(path("thing"));
    EXPECT_EQ(tryit::NotARegularFile(path("thing")), path("thing") + ": " + GetParam().says);
}

TEST_P(OddFile, IsRefusedAsTheTableToBrowse) {
    Make(path("thing.dbf"));
    std::string output;
    EXPECT_EQ(Host("thing.dbf", output), 1);
    EXPECT_EQ(output, std::string("thing.dbf: ") + GetParam().says + "\n");
}

TEST_P(OddFile, IsRefusedAsTheProgram) {
    Make(path("thing.prg"));
    for (const char* mode : {"--batch ", ""}) {
        std::string output;
        EXPECT_EQ(Host(std::string(mode) + "thing.prg", output), 1) << mode;
        EXPECT_EQ(output, std::string("thing.prg: ") + GetParam().says + "\n") << mode;
    }
}

// USE's failure is an error of the program's run: the message names the table's file.
TEST_P(OddFile, IsRefusedAsTheTableOfUse) {
    Make(path("thing.dbf"));
    Write(path("use.prg"), {'U', 'S', 'E', ' ', 't', 'h', 'i', 'n', 'g', '\n'});
    std::string output;
    EXPECT_EQ(Host("--batch use.prg", output), 1);
    EXPECT_NE(output.find(std::string("thing.dbf: ") + GetParam().says), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFile, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

class RegularFile : public TableFiles {};

// A regular file, and a link to one, pass.
TEST_F(RegularFile, ARegularFileAndALinkToOnePass) {
    Write(path("plain"), {'x'});
    fs::create_symlink(path("plain"), path("link"));
    EXPECT_EQ(tryit::NotARegularFile(path("plain")), "");
    EXPECT_EQ(tryit::NotARegularFile(path("link")), "");
}

}  // namespace
