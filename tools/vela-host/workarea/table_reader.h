// The file access shapelib reads a table through. shapelib opens "<name>.dbf" (then
// ".DBF") in place of the name it is given and looks for a ".cpg" file beside it; the
// file to read is the one whose header was checked, whatever its name, and the code page
// comes from the language driver byte. So these hooks open exactly that file, read-only,
// and nothing else. shapelib seeks before every record it reads: the hooks keep the
// position themselves and read in large blocks, so a seek costs no system call.
#pragma once

#include <shapefil.h>

#include <string>

namespace tryit {

// While one lives, the hooks' FOpen opens `path` (on this thread).
class OpeningTable {
public:
    explicit OpeningTable(const std::string& path);
    ~OpeningTable();
    OpeningTable(const OpeningTable&) = delete;
    OpeningTable& operator=(const OpeningTable&) = delete;
};

SAHooks TableReaderHooks();
// What shapelib last complained of through the hooks' Error ("" for nothing).
const std::string& LastTableComplaint();

}  // namespace tryit
