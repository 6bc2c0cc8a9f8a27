// How a program's USE and SET LIBRARY TO find their files: a relative name in the
// program's folders, the last part of the name in any letter case (as on the host's
// file system).
#pragma once

#include <string>

namespace tryit::program {

// Finds a table as USE does: `.dbf` added when missing; a relative path in the current
// folder first, then in `besideFolder`; the last part of the name in any letter case.
// Gives the path to open (the name as written, when nothing is found).
std::string FindTable(const std::string& name, const std::string& besideFolder);

// Where SET LIBRARY TO looks for a module.
struct LibraryPlaces {
    std::string programFolder;   // the folder of the program's file
    std::string hostFolder;      // the folder of vela-host, with its separator, as the loader names it
    std::string vela50;          // the module `vela50` stands for ("": looked up as any other)
};

// Finds a module as SET LIBRARY TO does: the build's extension (.so, or .dll) added
// when missing; a name without a folder beside the program, then beside vela-host; a
// path as written, relative to the current folder. `vela50` (in any letter case, with
// or without its extension) is `places.vela50` when that is given. Gives the path to
// load: always one with a folder, so that the loader never searches its own path (the
// last place looked at, when nothing is found).
std::string FindLibrary(const std::string& name, const LibraryPlaces& places);

}  // namespace tryit::program
