// The host's own functions of the subset: the work area (RECNO, RECCOUNT, FOUND, EOF),
// the settings (SET), the output window (ROW, COL, WCOL) and texts (UPPER, LOWER, STR,
// DTOS, CHR).
#include "names.h"
#include "program/errors.h"
#include "program/evaluator.h"
#include "program/values.h"

namespace tryit::program {

using vhost::Value;

namespace {

// The evaluated arguments of one call, with the function's name for messages. The name is held by
// reference, so it must outlive this object. text() and number() index without a bounds check:
// count() has to come first.
struct Arguments {
    const std::string& function;
    std::vector<Value> values;

    void count(size_t least, size_t most) const {
        if (values.size() < least || values.size() > most) {
            throw RunError(function + "(): wrong number of arguments", kErrorArgument);
        }
    }
    const Value& text(size_t i) const {
        if (values[i].kind != Value::kText) throw RunError(function + "(): needs a text", kErrorArgument);
        return values[i];
    }
    double number(size_t i) const {
        if (!IsNumber(values[i])) throw RunError(function + "(): needs a number", kErrorArgument);
        return NumberOf(values[i]);
    }
};

Value Whole(int n) { return Value::Number(n, 0); }

// Strips spaces at both ends and passes the rest through NameUpper, so that " talk " can match the
// upper case "TALK". A text of spaces alone gives "".
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return vhost::NameUpper(text.substr(first, last - first + 1));
}

bool IsKnownSetting(const std::string& name) {
    return name == "TALK" || name == "NEAR" || name == "BELL" || name == "EXACT";
}

bool IsBuiltin(const std::string& name) {
    for (const char* known : {"RECNO", "RECCOUNT", "FOUND", "EOF", "SET", "ROW", "COL", "WCOL", "UPPER", "LOWER",
                              "STR", "DTOS", "CHR"}) {
        if (name == known) return true;
    }
    return false;
}

}  // namespace

// Gives nullopt for a name that is not built in, which lets call() go on to the library's
// functions. Arguments are evaluated before they are counted, so an error inside an argument is
// reported ahead of a wrong count.
std::optional<Value> Evaluator::builtin(const Expr& e, int record) {
    const std::string& f = e.name;
    if (!IsBuiltin(f)) return std::nullopt;
    Arguments a{f, {}};
    for (const Expr& arg : e.args) a.values.push_back(eval(arg, record));

    if (f == "UPPER" || f == "LOWER") {
        a.count(1, 1);
        const std::string& text = a.text(0).text;
        return Value::Text(f == "UPPER" ? codePage().upper(text) : codePage().lower(text));
    }
    if (f == "STR") {
        a.count(1, 2);
        // STR(n) has a width of 10; a given width must be a whole number from 0 to 255.
        int width = a.values.size() == 2 ? WholeNumber(a.number(1), "STR(): the length", 0, 255) : 10;
        return Value::Text(Str(a.number(0), width));
    }
    if (f == "DTOS") {
        a.count(1, 1);
        if (a.values[0].kind != Value::kDate) throw RunError("DTOS(): needs a date", kErrorArgument);
        // A date value already carries its characters in `text`, so they are handed over
        // unchanged.
        return Value::Text(a.values[0].text);
    }
    if (f == "CHR") {
        a.count(1, 1);
        int code = WholeNumber(a.number(0), "CHR(): the code", 0, 255);
        // Built with a length of one, so CHR(0) is a text holding one zero byte, not an empty
        // text.
        return Value::Text(std::string(1, static_cast<char>(code)));
    }

    // The functions above work without a session; those from here on need one, and session()
    // throws a RunError when there is none.
    Session& s = session(f);
    if (f == "SET") {
        a.count(1, 1);
        std::string setting = Trimmed(a.text(0).text);
        if (!IsKnownSetting(setting)) throw RunError("SET('" + setting + "') is not known here", kErrorArgument);
        return Value::Text(s.host().setting(setting) ? "ON" : "OFF");
    }
    a.count(0, 0);
    TableArea& area = s.area();
    // With no table open, RECNO gives 0, and FOUND and EOF give false.
    if (f == "RECNO") return Whole(area.open() ? area.recno() : 0);
    if (f == "RECCOUNT") return Whole(area.reccount());
    if (f == "FOUND") return Value::Logical(area.open() && area.found());
    if (f == "EOF") return Value::Logical(area.open() && area.eof());
    const vhost::Window& output = s.host().window(s.host().currentWindow());
    if (f == "ROW") return Whole(output.row);
    if (f == "COL") return Whole(output.column);
    return Whole(output.width);   // WCOL
}

}  // namespace tryit::program
