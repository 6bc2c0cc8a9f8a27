#include "table.h"

#include "names.h"
#include "table_header.h"
#include "table_reader.h"

#include <shapefil.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace tryit {

namespace {

DBFHandle Handle(void* dbf) { return static_cast<DBFHandle>(dbf); }

std::string Blanks(int width) { return std::string(static_cast<size_t>(width > 0 ? width : 0), ' '); }

// A text cut or padded on the right to `width`.
std::string Fit(std::string text, int width) {
    text.resize(static_cast<size_t>(width > 0 ? width : 0), ' ');
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A date field's bytes, YYYYMMDD, when they name a day of the calendar (years from 1);
// anything else is an empty date, as the host reads such a field.
bool IsDate(const std::string& raw) {
    if (raw.size() != 8 || !std::all_of(raw.begin(), raw.end(), IsDigit)) return false;
    int year = std::stoi(raw.substr(0, 4)), month = std::stoi(raw.substr(4, 2)), day = std::stoi(raw.substr(6, 2));
    return year >= 1 && std::chrono::year_month_day{std::chrono::year{year},
                                                    std::chrono::month(static_cast<unsigned>(month)),
                                                    std::chrono::day(static_cast<unsigned>(day))}.ok();
}

// A number field's bytes read as the host's VAL reads a text: leading blanks, a sign,
// digits with at most one decimal point; the first other byte ends the number, so "nan"
// is 0, "1e308" is 1 and blanks are 0. At most a field's width of digits: always finite.
double NumberOf(const std::string& raw) {
    size_t at = raw.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    bool negative = raw[at] == '-';
    if (raw[at] == '-' || raw[at] == '+') at++;
    std::string digits;
    bool point = false;
    for (; at < raw.size() && (IsDigit(raw[at]) || (raw[at] == '.' && !point)); at++) {
        point = point || raw[at] == '.';
        digits += raw[at];
    }
    double number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);  // "" and "." leave 0
    return negative && number != 0 ? -number : number;
}

bool IsNumeric(char type) { return type == 'N' || type == 'F'; }

// A field's bytes as stored: shapelib's attribute reads trim blanks on both sides, and
// the host's expressions see a character field at its full width.
std::string Raw(DBFHandle dbf, int record, int field, int width) {
    const char* tuple = record >= 1 && record <= DBFGetRecordCount(dbf) ? DBFReadTuple(dbf, record - 1) : nullptr;
    if (tuple == nullptr) return Blanks(width);  // end of file: a blank record, as the host's
    return std::string(tuple + dbf->panFieldOffset[field], static_cast<size_t>(width));
}

}  // namespace

std::unique_ptr<Table> Table::Open(const std::string& path, std::string& error) {
    TableHeader header;
    error = CheckTableHeader(path, header);
    if (!error.empty()) return nullptr;

    SAHooks hooks = TableReaderHooks();
    DBFHandle dbf;
    {
        OpeningTable opening(path);
        dbf = DBFOpenLL(path.c_str(), "rb", &hooks);
    }
    if (dbf == nullptr) {
        error = path + ": shapelib could not read the table" + (LastTableComplaint().empty() ? "" : ": " + LastTableComplaint());
        return nullptr;
    }

    std::unique_ptr<Table> table(new Table());
    table->path_ = path;
    table->dbf_ = dbf;
    table->recordCount_ = DBFGetRecordCount(dbf);
    table->codePage_ = &CodePage::ForLanguageDriver(header.languageDriver);
    for (int i = 0; i < DBFGetFieldCount(dbf); i++) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, i, name, &width, &decimals);
        char type = DBFGetNativeFieldType(dbf, i);
        table->fields_.push_back(Field{name, type, width, IsNumeric(type) ? decimals : 0});
    }
    return table;
}

Table::~Table() {
    if (dbf_ != nullptr) DBFClose(Handle(dbf_));
}

std::string Table::alias() const {
    size_t slash = path_.find_last_of('/');
    std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    if (name.size() > 4) {
        std::string extension = name.substr(name.size() - 4);
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".dbf") name.resize(name.size() - 4);
    }
    return vhost::NameUpper(name);
}

int Table::fieldIndex(const std::string& name) const {
    for (size_t i = 0; i < fields_.size(); i++) {
        const std::string& candidate = fields_[i].name;
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; k++) {
            same = std::toupper(static_cast<unsigned char>(candidate[k])) ==
                   std::toupper(static_cast<unsigned char>(name[k]));
        }
        if (same) return static_cast<int>(i);
    }
    return -1;
}

vhost::Value Table::value(int record, int field) const {
    const Field& f = fields_[static_cast<size_t>(field)];
    switch (f.type) {
    case 'C':
        return vhost::Value::Text(Raw(Handle(dbf_), record, field, f.width));
    case 'N':
    case 'F': return vhost::Value::Number(NumberOf(Raw(Handle(dbf_), record, field, f.width)), f.decimals);
    case 'D': {
        std::string text = Raw(Handle(dbf_), record, field, f.width);
        return vhost::Value::Date(IsDate(text) ? text : Blanks(8));
    }
    case 'L': {
        char c = Raw(Handle(dbf_), record, field, f.width).c_str()[0];
        return vhost::Value::Logical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'M':
        return vhost::Value::Text("memo");
    default:
        return vhost::Value::Text("?");
    }
}

std::string Table::shown(int record, int field) const {
    const Field& f = fields_[static_cast<size_t>(field)];
    vhost::Value v = value(record, field);
    switch (f.type) {
    case 'N':
    case 'F': {
        int length = std::snprintf(nullptr, 0, "%*.*f", f.width, f.decimals, v.number);
        std::string text(static_cast<size_t>(length > 0 ? length : 0), ' ');
        std::snprintf(text.data(), text.size() + 1, "%*.*f", f.width, f.decimals, v.number);
        // A number wider than its field shows as stars, as the host shows an overflow.
        return static_cast<int>(text.size()) > f.width ? std::string(static_cast<size_t>(f.width), '*') : text;
    }
    case 'D': {
        const std::string& d = v.text;  // YYYYMMDD or blanks
        std::string text = d == Blanks(8) ? "  /  /  " : d.substr(4, 2) + "/" + d.substr(6, 2) + "/" + d.substr(2, 2);
        return Fit(text, f.width);
    }
    case 'L':
        return Fit(v.logical ? "T" : "F", f.width);
    default:
        return Fit(v.text, f.width);  // C at its width; "memo" and "?" padded
    }
}

bool Table::deleted(int record) const {
    if (record < 1 || record > recordCount_) return false;
    return DBFIsRecordDeleted(Handle(dbf_), record - 1) != 0;
}

}  // namespace tryit
