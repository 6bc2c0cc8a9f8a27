// A table opened read-only through shapelib's DBF API, after its header has been checked
// against the file's size. Field values come back as the host's expressions see them.
#pragma once

#include "codepage.h"
#include "emulated_host.h"

#include <memory>
#include <string>
#include <vector>

namespace tryit {

struct Field {
    std::string name;    // upper case, as stored
    char type;           // 'C', 'N', 'F', 'D', 'L', 'M', or another letter of the file
    int width;
    int decimals;
};

class Table {
public:
    // Opens `path`; null and a message naming the file and the reason when it cannot.
    static std::unique_ptr<Table> Open(const std::string& path, std::string& error);
    ~Table();

    const std::string& path() const { return path_; }
    std::string alias() const;          // the file name in upper case, without ".dbf"
    int recordCount() const { return recordCount_; }
    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(const std::string& name) const;  // case-insensitive; -1 when none
    const CodePage& codePage() const { return *codePage_; }

    // Record from 1. C: the text at full width; N, F: a number, its bytes read as the
    // host's VAL reads a text; D: a date, empty unless its bytes name a calendar day; L: a
    // logical; M: the text "memo"; any other type: "?". Every use of a field (browse, `?`,
    // index keys, expressions) takes its value from here.
    vhost::Value value(int record, int field) const;
    // As a browse column shows it, at the field's width (dates as MM/DD/YY, a number too
    // wide for its field as asterisks).
    std::string shown(int record, int field) const;
    bool deleted(int record) const;

private:
    Table() = default;
    std::string path_;
    void* dbf_ = nullptr;        // shapelib's DBFHandle
    int recordCount_ = 0;
    std::vector<Field> fields_;
    const CodePage* codePage_ = nullptr;
};

}  // namespace tryit
