// A BROWSE as it runs, apart from how it is drawn: its window (the current output window
// while it runs), the current record, the records in view, and what each key does.
// Keys go to the library's handler first; what the handler passes on moves the browse.
#pragma once

#include "keys.h"

#include <cstdint>
#include <string>

namespace tryit {

class Session;

class Browse {
public:
    // Opens the browse window over the session's work area and makes it current.
    Browse(Session& session, std::string title, int rows, int columns);
    ~Browse();   // takes the window away; the screen is current again
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    Session& session() { return session_; }
    uint32_t window() const { return window_; }
    const std::string& title() const { return title_; }
    bool closed() const { return closed_; }

    // A key at the host's clock: to the handler, then (if passed on) to the browse.
    // Errors, message boxes and the bell that come of it go to the frontend.
    void key(KeyEvent key);
    void idle();                      // an idle event at the host's clock
    void resize(int rows, int columns);

    // What is in view: `rows()` records from top(), the current record among them at
    // row currentRow(). The cursor of the browse window sits on the current row, so the
    // library's inline display writes there.
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int top() const { return top_; }          // a record number (0: nothing to show)
    int currentRow() const;                   // -1 when the pointer is at end of file
    int recordAtRow(int row) const;           // 0 below the last record
    int leftField() const { return leftField_; }  // the first field shown (Tab, arrows)

private:
    void move(KeyEvent key);   // what the browse does with a key passed on
    void follow();             // keeps the current record in view, the cursor on it

    Session& session_;
    std::string title_;
    uint32_t window_ = 0;
    int rows_, columns_;
    int top_ = 0;
    int leftField_ = 0;
    bool closed_ = false;
};

}  // namespace tryit
