/*
 * Serves shapelib's file calls from one chosen table. An OpeningTable publishes its path and
 * clears the last complaint for the current thread; an open through the hooks then turns that path
 * into a Reader, which shapelib carries as its opaque file handle until it closes it. Reads and
 * seeks after that need only the Reader, so the OpeningTable may be gone by then.
 */
#include "table_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tryit {

namespace {

thread_local const char* openingPath = nullptr;
thread_local std::string lastComplaint;

// An open table file: a position of its own and one block read ahead.
struct Reader {
    int fd = -1;
    SAOffset position = 0;
    SAOffset blockStart = 0;
    // Zero makes the first Read miss the block and fill it, whatever the position.
    size_t blockLength = 0;
    char block[64 * 1024];
};

Reader* Of(SAFile file) { return reinterpret_cast<Reader*>(file); }

bool EndsWith(const char* name, const char* suffix) {
    size_t n = std::strlen(name), m = std::strlen(suffix);
    return n >= m && std::strcmp(name + n - m, suffix) == 0;
}

SAFile Open(const char* name, const char* access) {
    // The name serves only to spot the code page file: without this refusal the table itself would
    // be opened as one.
    if (openingPath == nullptr || EndsWith(name, ".cpg") || EndsWith(name, ".CPG")) return nullptr;
    if (std::strcmp(access, "rb") != 0) return nullptr;  // read-only, always
    int fd = ::open(openingPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    Reader* reader = new Reader;
    reader->fd = fd;
    return reinterpret_cast<SAFile>(reader);
}

SAOffset Read(void* out, SAOffset size, SAOffset count, SAFile file) {
    Reader& r = *Of(file);
    if (size == 0) return 0;
    char* to = static_cast<char*>(out);
    SAOffset wanted = size * count, done = 0;
    // A read may span blocks: 10 bytes at 65530, with block 0 to 65535 loaded, take 6 from it,
    // then 4 from a new block starting at 65536.
    while (done < wanted) {
        bool inBlock = r.position >= r.blockStart && r.position < r.blockStart + r.blockLength;
        if (!inBlock) {
            ssize_t got = pread(r.fd, r.block, sizeof r.block, static_cast<off_t>(r.position));
            if (got <= 0) break;
            r.blockStart = r.position;
            r.blockLength = static_cast<size_t>(got);
        }
        SAOffset offset = r.position - r.blockStart;
        SAOffset n = std::min<SAOffset>(wanted - done, r.blockLength - offset);
        std::memcpy(to + done, r.block + offset, n);
        done += n;
        r.position += n;
    }
    // Counts whole items only, though the position has also passed the bytes of a partial last
    // one.
    return done / size;
}

SAOffset Write(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset Seek(SAFile file, SAOffset offset, int whence) {
    Reader& r = *Of(file);
    if (whence == SEEK_SET) {
        // A target past the end is accepted; the next Read there gives 0.
        r.position = offset;
    } else if (whence == SEEK_CUR) {
        r.position += offset;
    } else {
        struct stat info {};
        if (fstat(r.fd, &info) != 0) return static_cast<SAOffset>(-1);
        r.position = static_cast<SAOffset>(info.st_size) + offset;
    }
    return 0;
}

SAOffset Tell(SAFile file) { return Of(file)->position; }
int Flush(SAFile) { return 0; }

int Close(SAFile file) {
    Reader* reader = Of(file);
    int result = ::close(reader->fd);
    delete reader;
    return result;
}

void Complain(const char* message) { lastComplaint = message; }

}  // namespace

OpeningTable::OpeningTable(const std::string& path) {
    // Borrowed, not copied: the string must stay alive and unchanged until the last open.
    openingPath = path.c_str();
    lastComplaint.clear();
}

OpeningTable::~OpeningTable() { openingPath = nullptr; }

SAHooks TableReaderHooks() {
    SAHooks hooks;
    // Defaults go first, since they would overwrite the hooks set below.
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = Open;
    hooks.FRead = Read;
    hooks.FWrite = Write;
    hooks.FSeek = Seek;
    hooks.FTell = Tell;
    hooks.FFlush = Flush;
    hooks.FClose = Close;
    hooks.Error = Complain;
    return hooks;
}

const std::string& LastTableComplaint() { return lastComplaint; }

}  // namespace tryit
