// The browse as a person sees it: a frame with the window title, the field names, the
// records in view with the current one highlighted and deleted ones marked, the text the
// library wrote into the browse window (its inline display), and a status line.
#pragma once

#include "browse.h"
#include "paint.h"

#include <string>

namespace tryit::term {

// Where the browse sits on a screen of `lines` by `columns`: the record rows and the
// columns of the browse window (its grid column 0 is the first column of the fields).
struct BrowseLayout {
    int rows, columns;
    At firstRecord;   // row and column of grid cell (0, 0)
    At markColumn;    // where the deleted mark of the first row goes
};
BrowseLayout LayoutFor(int lines, int columns);

// What the status line shows besides the record pointer, as UTF-8.
struct BrowseStatus {
    std::string found;    // VELAFOUND()
    std::string search;   // VELASEARCH()
};

void DrawBrowse(Browse& browse, const BrowseStatus& status);

}  // namespace tryit::term
