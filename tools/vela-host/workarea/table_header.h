// The check of a table's header against its file before shapelib reads it: shapelib
// trusts the header's lengths and counts, so a truncated or corrupt file must be caught
// here, with a message a person can act on.
#pragma once

#include <cstdint>
#include <string>

namespace tryit {

struct TableHeader {
    uint8_t version = 0;
    uint32_t records = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t languageDriver = 0;
};

// Reads and checks the header of `path`. Gives "" when the table can be read, else the
// message: the file's name, a colon and the reason.
std::string CheckTableHeader(const std::string& path, TableHeader& header);

}  // namespace tryit
