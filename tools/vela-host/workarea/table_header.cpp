#include "table_header.h"

#include "file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tryit {

namespace {

constexpr int kFileHeader = 32;        // the fixed part before the field descriptors
constexpr int kDescriptor = 32;        // one field descriptor
constexpr uint8_t kTerminator = 0x0D;  // ends the field descriptors
constexpr int kBacklink = 263;         // a Visual FoxPro table's database container path

// Version bytes of the tables whose header shapelib reads: dBase III, IV and V, FoxBASE+,
// FoxPro 2 and Visual FoxPro. dBase II (0x02) and dBase 7 (0x04) lay their headers out
// otherwise and are not among them.
bool IsTableVersion(uint8_t version) {
    static constexpr uint8_t kVersions[] = {0x03, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                            0x83, 0x8B, 0xCB, 0xE5, 0xF5, 0xFB};
    for (uint8_t known : kVersions) {
        if (known == version) return true;
    }
    return false;
}

bool IsVisualFoxPro(uint8_t version) { return version >= 0x30 && version <= 0x32; }

__attribute__((format(printf, 2, 3))) std::string Message(const std::string& path, const char* format, ...) {
    char reason[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    return path + ": " + reason;
}

uint32_t Little32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The field descriptors: each inside the header, the terminator too (and after it the
// backlink, for Visual FoxPro); their widths must add up to the record length.
std::string CheckDescriptors(const std::string& path, const std::vector<uint8_t>& bytes,
                             const TableHeader& header) {
    int length = header.headerLength;
    int position = kFileHeader;
    long widths = 0;
    // Some programs write a character field wider than 255 with the high byte of its width
    // where the decimals stand; shapelib reads only the low byte of such a width.
    long wideWidths = 0;
    std::string wideField;
    int wideWidth = 0;
    while (position < length && bytes[static_cast<size_t>(position)] != kTerminator) {
        if (position + kDescriptor > length) break;
        const uint8_t* descriptor = bytes.data() + position;
        widths += descriptor[16];
        int width = descriptor[11] == 'C' ? descriptor[16] + 256 * descriptor[17] : descriptor[16];
        wideWidths += width;
        if (width > 255 && wideField.empty()) {
            wideField.assign(reinterpret_cast<const char*>(descriptor), strnlen(reinterpret_cast<const char*>(descriptor), 11));
            wideWidth = width;
        }
        position += kDescriptor;
    }
    if (position >= length || bytes[static_cast<size_t>(position)] != kTerminator) {
        return Message(path, "corrupt: the field descriptors run past the header's %d bytes", length);
    }
    if (IsVisualFoxPro(header.version) && position + 1 + kBacklink > length) {
        return Message(path, "corrupt: the header's %d bytes leave no room for the %d-byte backlink", length,
                       kBacklink);
    }
    if (header.recordLength != 1 + widths && header.recordLength == 1 + wideWidths && !wideField.empty()) {
        return Message(path, "not supported: the character field %s is %d characters wide (at most 255 can be read)",
                       wideField.c_str(), wideWidth);
    }
    if (header.recordLength != 1 + widths) {
        return Message(path, "corrupt: the record length %d is not 1 + the field widths (%ld)",
                       header.recordLength, 1 + widths);
    }
    return "";
}

}  // namespace

std::string CheckTableHeader(const std::string& path, TableHeader& header) {
    if (std::string problem = NotARegularFile(path); !problem.empty()) return problem;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return path + ": " + std::strerror(errno);
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0) return path + ": " + std::strerror(errno);
    long long size = static_cast<long long>(info.st_size);

    uint8_t fixed[kFileHeader];
    if (size < kFileHeader || std::fread(fixed, 1, kFileHeader, file.get()) != kFileHeader) {
        return Message(path, "not a table: %lld bytes are too short for a table header", size);
    }
    header.version = fixed[0];
    header.records = Little32(fixed + 4);
    header.headerLength = Little16(fixed + 8);
    header.recordLength = Little16(fixed + 10);
    header.languageDriver = fixed[29];
    if (!IsTableVersion(header.version)) {
        return Message(path, "not a table: the version byte 0x%02X is not a table's", header.version);
    }
    if (header.headerLength < kFileHeader + 1) {
        return Message(path, "corrupt: the header length %d is too small for a table header",
                       header.headerLength);
    }
    if (header.headerLength > size) {
        return Message(path, "truncated: the header length %d is beyond the file's %lld bytes",
                       header.headerLength, size);
    }
    std::vector<uint8_t> bytes(header.headerLength);
    std::memcpy(bytes.data(), fixed, kFileHeader);
    size_t rest = bytes.size() - kFileHeader;
    if (std::fread(bytes.data() + kFileHeader, 1, rest, file.get()) != rest) {
        return path + ": the header could not be read";
    }
    if (std::string problem = CheckDescriptors(path, bytes, header); !problem.empty()) return problem;

    long long needed = header.headerLength + static_cast<long long>(header.recordLength) * header.records;
    if (header.records > 0x7FFFFFFFu || needed > size) {
        long long held = (size - header.headerLength) / header.recordLength;
        return Message(path, "truncated: the header promises %u records of %d bytes, the file holds %lld",
                       header.records, header.recordLength, held);
    }
    return "";
}

}  // namespace tryit
