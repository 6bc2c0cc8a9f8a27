#include "browse.h"

#include "session.h"

#include <algorithm>

namespace tryit {

namespace {

// The place of a record in the current order (record order without one); end of file
// comes after the last record.
int PositionOf(const TableArea& area, int record) {
    int n = area.reccount();
    if (record < 1 || record > n) return n;
    return area.order() != nullptr ? area.order()->positionOf(record) : record - 1;
}

int RecordAt(const TableArea& area, int position) {
    return area.order() != nullptr ? area.order()->recordAt(position) : position + 1;
}

}  // namespace

Browse::Browse(Session& session, std::string title, int rows, int columns)
    : session_(session), title_(std::move(title)), rows_(std::max(1, rows)), columns_(std::max(1, columns)) {
    window_ = session_.host().openWindow(title_, columns_, rows_);
    follow();
}

Browse::~Browse() { session_.host().closeWindow(window_); }

void Browse::key(KeyEvent key) {
    if (closed_) return;
    vhost::Host& host = session_.host();
    int32_t result = host.key(key.code, key.modifiers);
    session_.reportHostEvents();
    if (result == 0) move({host.lastEvent.keyCode, host.lastEvent.modifiers});
    follow();
}

void Browse::idle() {
    if (closed_) return;
    session_.host().idle();
    session_.reportHostEvents();
    follow();
}

void Browse::resize(int rows, int columns) {
    rows_ = std::max(1, rows);
    columns_ = std::max(1, columns);
    vhost::Window& w = session_.host().window(window_);
    w.width = columns_;
    w.height = rows_;
    w.grid.resize(static_cast<size_t>(rows_));
    for (std::string& line : w.grid) line.resize(static_cast<size_t>(columns_), ' ');
    follow();
}

// What the browse does with a key the library passed on: it moves and closes; it does
// not edit, so characters are ignored.
void Browse::move(KeyEvent k) {
    if (ClosesBrowse(k)) {
        closed_ = true;
        return;
    }
    TableArea& area = session_.area();
    int fields = area.open() ? static_cast<int>(area.table().fields().size()) : 0;
    switch (k.sum()) {
    case key::kUp: area.go(area.step(area.recno(), -1)); break;
    case key::kDown: area.go(area.step(area.recno(), 1)); break;
    case key::kPgUp: area.go(area.step(area.recno(), -rows_)); break;
    case key::kPgDn: area.go(area.step(area.recno(), rows_)); break;
    case key::kHome: area.go(area.first()); break;
    case key::kEnd: area.go(area.last()); break;
    case key::kRight:
    case key::kTab: leftField_ = std::min(leftField_ + 1, std::max(0, fields - 1)); break;
    case key::kLeft:
    case key::kShiftTab + kShift: leftField_ = std::max(0, leftField_ - 1); break;
    default: break;
    }
}

// Scrolls so that the current record is in view, keeps the view full where the table
// allows, and puts the window's output position on the current row.
void Browse::follow() {
    TableArea& area = session_.area();
    int n = area.reccount();
    vhost::Window& w = session_.host().window(window_);
    if (n == 0) {
        top_ = 0;
        w.row = 0;
        w.column = 0;
        return;
    }
    int current = PositionOf(area, area.recno());
    int first = top_ >= 1 && top_ <= n ? PositionOf(area, top_) : 0;
    if (current < n) {
        if (current < first) first = current;
        if (current >= first + rows_) first = current - rows_ + 1;
    }
    first = std::max(0, std::min(first, n - rows_));
    top_ = RecordAt(area, first);
    w.row = current < n ? current - first : std::min(rows_ - 1, n - first);
    w.column = 0;
}

int Browse::currentRow() const {
    const TableArea& area = session_.area();
    if (top_ == 0 || area.eof()) return -1;
    return PositionOf(area, area.recno()) - PositionOf(area, top_);
}

int Browse::recordAtRow(int row) const {
    const TableArea& area = session_.area();
    if (top_ == 0 || row < 0 || row >= rows_) return 0;
    int position = PositionOf(area, top_) + row;
    return position < area.reccount() ? RecordAt(area, position) : 0;
}

}  // namespace tryit
