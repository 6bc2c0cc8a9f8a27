/*
 * Parses a program file after dropping a leading byte order mark, then decides from the remaining
 * bytes whether they are UTF-8 and, if so, walks the finished tree to flag its non-ASCII text
 * literals.
 */
#include "program/source_text.h"

#include "program/parser.h"
#include "workarea/codepage.h"

#include <algorithm>

namespace tryit::program {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool BeyondAscii(std::string_view bytes) {
    // Where char is signed, bytes from 0x80 up are negative, so without the cast none would exceed
    // 127.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

// Only the literals with characters beyond ASCII: the others are the same in every page.
void MarkUtf8(Expr& e) {
    if (e.kind == Expr::kText && BeyondAscii(e.text)) e.utf8 = true;
    for (Expr& arg : e.args) MarkUtf8(arg);
}

void MarkUtf8(Statement& s) {
    for (Expr& e : s.subscripts) MarkUtf8(e);
    for (Expr& e : s.values) MarkUtf8(e);
    for (Dimension& d : s.dimensions) {
        MarkUtf8(d.rows);
        MarkUtf8(d.columns);
    }
}

}  // namespace

bool IsUtf8Program(std::string_view bytes) {
    std::u32string ignored;
    return BeyondAscii(bytes) && DecodeUtf8(bytes, ignored);
}

Program ReadProgram(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    Program program = ParseProgram(bytes);
    // The mark is already gone here, so it alone cannot make an ASCII file count as UTF-8.
    if (IsUtf8Program(bytes)) {
        for (Statement& s : program.statements) MarkUtf8(s);
    }
    return program;
}

}  // namespace tryit::program
