// Paints a browse on the ncurses screen in layers: the frame, the field names, the record rows,
// the grid text of the host's window over those, and the status line last. LayoutFor fixes where
// grid cell (0, 0) lies, and both the records and the grid text start there. The columns are
// worked out once per draw, so names and records line up. With no table open, the names and
// records are left out and the rest is still drawn.
#define NCURSES_WIDECHAR 1
#include "browse_view.h"

#include "session.h"

#include <ncurses.h>

#include <algorithm>
#include <vector>

namespace tryit::term {

namespace {

constexpr unsigned char kColumnRule = 0xB3;   // the PC's vertical line between fields

// The screen columns of the fields shown, from the browse's first field.
struct Column {
    int field;
    int start, width;
};

// Widths follow the text of record `sample`, or the declared field widths when it is not above 0,
// and are at least the name's length. From start 2, a field 10 wide takes columns 2 to 11, its
// rule 12, and the next field starts at 13.
std::vector<Column> ColumnsInView(const Table& table, int firstField, int sample, BrowseLayout layout) {
    std::vector<Column> columns;
    int start = layout.firstRecord.column;
    int end = layout.firstRecord.column + layout.columns;
    const std::vector<Field>& fields = table.fields();
    for (int f = std::max(0, firstField); f < static_cast<int>(fields.size()) && start < end; f++) {
        int shown = sample > 0 ? static_cast<int>(table.shown(sample, f).size()) : fields[static_cast<size_t>(f)].width;
        int width = std::max(shown, static_cast<int>(fields[static_cast<size_t>(f)].name.size()));
        // The last field is cut to the room left, while `start` moves on by the full width and so
        // ends the loop.
        columns.push_back({f, start, std::min(width, end - start)});
        start += width + 1;
    }
    return columns;
}

void DrawHeader(const Table& table, const std::vector<Column>& columns, int row) {
    for (const Column& c : columns) {
        PutText({row, c.start}, table.fields()[static_cast<size_t>(c.field)].name, A_BOLD, c.width);
    }
}

void DrawRecord(const Table& table, const std::vector<Column>& columns, BrowseLayout layout, int row,
                int record, unsigned attributes) {
    At at{layout.firstRecord.row + row, layout.markColumn.column};
    // Blanking comes before the check for a record, so rows without one are cleared too; the extra
    // column is the mark's.
    PutBlanks(at, layout.columns + 1, attributes);
    if (record <= 0) return;
    if (table.deleted(record)) PutText(at, "*", attributes);
    for (size_t i = 0; i < columns.size(); i++) {
        const Column& c = columns[i];
        PutBytes({at.row, c.start}, table.shown(record, c.field), table.codePage(), attributes, c.width);
        int rule = c.start + c.width;
        if (i + 1 < columns.size()) PutBoxByte({at.row, rule}, kColumnRule, attributes);
    }
}

void DrawStatus(Session& session, const BrowseStatus& status) {
    TableArea& area = session.area();
    std::string record = area.eof() ? "EOF" : std::to_string(area.recno());
    std::string line = " Record " + record + "/" + std::to_string(area.reccount()) + "   VELAFOUND() " +
                       status.found + "   VELASEARCH() \"" + status.search + "\"";
    PutBlanks({LINES - 1, 0}, COLS);
    PutText({LINES - 1, 0}, line);
}

}  // namespace

BrowseLayout LayoutFor(int lines, int columns) {
    // Frame on row 0 (title) and on the row above the status line; field names on row 1.
    BrowseLayout layout;
    // On 24 lines by 80 columns the records take rows 2 to 21, with the frame's bottom on 22 and
    // the status line on 23, and the fields take columns 2 to 78.
    layout.rows = std::max(1, lines - 4);
    layout.columns = std::max(1, columns - 3);
    layout.firstRecord = {2, 2};
    layout.markColumn = {2, 1};
    return layout;
}

void DrawBrowse(Browse& browse, const BrowseStatus& status) {
    Session& session = browse.session();
    BrowseLayout layout = LayoutFor(LINES, COLS);
    const CodePage& page = session.codePage();
    DrawTitledFrame({0, 0}, {LINES - 2, COLS - 1}, kSingleFrame, page.toUtf8(browse.title()));
    PutBlanks({1, 1}, COLS - 2);
    int currentRow = browse.currentRow();
    if (session.area().open()) {
        const Table& table = session.area().table();
        std::vector<Column> columns = ColumnsInView(table, browse.leftField(), browse.top(), layout);
        DrawHeader(table, columns, 1);
        for (int r = 0; r < layout.rows; r++) {
            DrawRecord(table, columns, layout, r, browse.recordAtRow(r), r == currentRow ? A_REVERSE : 0);
        }
    }
    // The library's inline display writes into the browse window: over the records.
    PutWrittenText(session.host().window(browse.window()).grid, layout.firstRecord, layout.rows, layout.columns, page,
                   currentRow);
    DrawStatus(session, status);
}

}  // namespace tryit::term
