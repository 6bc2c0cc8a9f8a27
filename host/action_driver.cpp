// The action driver: choices to host actions, and the checks a host can make after each.
#include "action_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace vhost {

namespace {

constexpr uint16_t kFillerTag = 0x4C46;   // the host's own blocks that fill the table
// When six faults are already armed, armServiceFault drops the oldest before adding the next, so
// the list stays at six or fewer.
constexpr size_t kMaxFaults = 6;
constexpr size_t kLogTrim = 100000;        // log entries kept before the log is emptied
// The limit is inclusive: checkSearchText accepts 250 characters and reports 251, both for the
// text itself and for the length given with it.
constexpr uint32_t kLongestSearch = 250;

// chooseCall indexes this table directly with a roll of 0 to 11 instead of going through Pick, so
// the twelve entries and the constant 12 there must change together. A name without a routine may
// stand here, because runCall asks routine() before it demands a zero dispatch result.
const char* const kFunctions[] = {"VELAINIT", "EVENTHANDLER", "VELAPERS", "VELACANC", "VELACLOSE",
                                  "VELAFOUND", "VELAABOUT", "VELASEARCH", "VELASUSP", "VELAGO",
                                  "VELAVERS", "NOSUCHFUNCTION"};

// These words serve as text arguments, typed keys, window titles and table keys alike. Adding or
// removing one changes what every Pick from the table gives, so an old seed then plays a different
// session.
const char* const kWords[] = {"", "U", "u", "L", "l", "A", "a", "P", "p", "X", "UU", "*", "**",
                              "keylen", "KEYLEN", "calc", "Calc", "Calc ", "standard", "STANDARD",
                              "CALCX", "Customers", "Screen", "Find:", "B", "BR", "ADAMS", "\x84\x94",
                              "ON", "OFF"};

const char* const kVariables[] = {"mA", "mB", "nLen", "_VELAINTER", "_VEXITKEY", "_VDBLCLICK"};

const char* const kExpressions[] = {"ROW()", "COL()", "WCOL()", "_DBLCLICK", "SET('TALK')",
                                    "SET('NEAR')", "SET('BELL')"};

const char* const kMatches[] = {"SET('TALK')", "SET('NEAR')", "SET('BELL')", "ROW()", "COL()",
                                "WCOL()", "_DBLCLICK", "_VEXITKEY", "_VDBLCLICK", "_VELAINTER",
                                "_VELAINTER(1,1)", "_VELAINTER(1,2)", "MA", "MB"};

// Every service but HostReturn: a host that drops a result it was handed loses the
// block itself, which no library could prevent.
const uint32_t kFaultServices[] = {
    kHostPutChar, kHostRecordPosition, kHostGoToRecord, kHostLoadVariable, kHostOpenWindow,
    kHostWindowState, kHostSetCursor, kHostCurrentWindow, kHostWindowTitle, kHostClearArea,
    kHostWriteText, kHostEvaluate, kHostActivateHandler, kHostDeactivateHandler, kHostMessageBox,
    kHostRaiseError, kHostRaiseUserError, kHostSeek, kHostArrayLength, kHostFindVariable,
    kHostNameIndex};

// The large values sit around conversion limits: 2147483648.0 is one more than the largest signed
// 32-bit integer, and 9.3e18 is above the largest signed 64-bit one, about 9.22e18. NaN and the
// infinities fail or pass range tests in ways ordinary numbers do not.
const double kNumbers[] = {0, 1, -1, 0.5, 2, 11.11, 100.0 / 9, 27.9, 142.9, -0.5, 97, 65, 23, 27,
                           255, 256, 400, 1e10, -1e10, 1e300, -1e300, 2147483648.0, 9.3e18,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};

const uint32_t kKeyCodes[] = {8, 9, 13, 23, 25, 27, 17, 32, 325, 326, 330, 332, 334, 339, 389, 390,
                              4367, 8202, 8209, 8215, 8217, 8542, 8548, 8551, 132, 142, 148, 153,
                              255, 256, 315, 324, 327, 338, 0, 0xFFFFFFFFu};

// Zero is repeated to weight the draw: four picks in nine carry no modifier. 0x6000 is 0x2000 and
// 0x4000 together.
const uint32_t kModifiers[] = {0, 0, 0, 0, 0x1000, 0x2000, 0x4000, 0x6000, 0x10};

const uint32_t kFaultValues[] = {0, 1, 2, 12, 31, 182, 901, 0xFFFFFFFFu, 0xFFFFFFF6u, 0x80000000u, 9999};

// N is deduced from the array, so the range of the draw follows the table when entries are added.
// One pick takes exactly one choice.
template <typename T, size_t N>
const T& Pick(ChoiceSource& choices, const T (&table)[N]) {
    return table[choices.below(N)];
}

// Two words, high then low. Choices are always taken one statement at a time: the order
// in which a compiler evaluates the arguments of one call is its own, and the same seed
// must give the same session on every build.
uint64_t Word64(ChoiceSource& choices) {
    uint64_t high = choices.word();
    // high is already 64 bits wide, which makes the shift by 32 valid; on a 32-bit word it would
    // be undefined.
    return (high << 32) | choices.word();
}

}  // namespace

// The length runs from 0 to most inclusive, hence the + 1: bytes(8) gives nothing up to eight
// bytes. Each byte takes the low eight bits of one generator value, so zero bytes and bytes above
// 127 occur.
std::string SeededChoices::bytes(size_t most) {
    size_t length = below(static_cast<uint32_t>(most) + 1);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(generator_() & 0xFF);
    return out;
}

ActionDriver::ActionDriver(Host& host, ChoiceSource& choices) : host_(host), choices_(choices) {
    // The session starts at a browse of a small table.
    host.useTable({"ADAMS", "Adams", "BAKER", "BROWN", "CLARK", "SMITH", "SMYTHE", "VAN DYKE"});
    host.openWindow("Customers", 60, 15);
    faultSwitch_ = host.module().faultSwitch();
    // The module may have no fault switch, and the pointer is then null. Where there is one, an
    // argument of 0 disarms a hook, so a count left in the module cannot strike during this
    // session.
    if (faultSwitch_ != nullptr) {
        faultSwitch_(kFaultMemory, 0, 0);
        faultSwitch_(kFaultTable, 0, 0);
    }
    // This default stops the process at the first violation. A caller may put in a handler that
    // returns, so code after a call of violation must still be able to run.
    onViolation = [](const std::string& what) {
        std::fprintf(stderr, "host-visible invariant broken: %s\n", what.c_str());
        std::abort();
    };
}

// onViolation is called without a test, unlike onOutcome and onOperation, so whoever replaces it
// must leave something callable there.
void ActionDriver::violation(const std::string& what) { onViolation(what); }

void ActionDriver::observe(const Outcome& outcome) {
    if (onOutcome) onOutcome(outcome);
}

// Operations sent through here reach the onOperation observer with their result. finish frees the
// fillers through dispatchOp directly, so the observer does not see those.
uint32_t ActionDriver::operation(uint32_t op, uint32_t argA, uint32_t argB) {
    uint32_t result = host_.dispatchOp(op, argA, argB);
    if (onOperation) onOperation(op, result);
    return result;
}

// The number in brackets is the action count from step, which ties a trace line to its place in
// the session. Callers test trace themselves to avoid building the text for nothing, and building
// it draws no choice, so tracing leaves the session of a seed unchanged.
void ActionDriver::note(const std::string& what) {
    if (trace) std::fprintf(stderr, "[%llu] %s\n", static_cast<unsigned long long>(counts.actions), what.c_str());
}

namespace {

// At most 40 bytes are shown, with the full size after them when the text is longer: 300 letters
// give 40 letters and then ...(300). Bytes outside 32 to 126 become escapes such as \x84, so a
// trace line stays printable. The loop variable is unsigned to keep high bytes from turning
// negative.
std::string Shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40)) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return text.size() > 40 ? out + "...(" + std::to_string(text.size()) + ")" : out;
}

// The suffix keeps the two numeric kinds apart in a trace: the number 5 shows as 5.000000 and the
// integer 5 as 5i.
std::string Shown(const Value& v) {
    switch (v.kind) {
    case Value::kText: return "'" + Shown(v.text) + "'";
    case Value::kNumber: return std::to_string(v.number);
    case Value::kInteger: return std::to_string(v.integer) + "i";
    case Value::kLogical: return v.logical ? ".T." : ".F.";
    case Value::kDate: return "{" + v.text + "}";
    }
    return "?";
}

// Row 0 stands for no subscript, so a reference shows as @mA or as @mA(1,2). A length override of
// 0 is a real override and is shown; a negative one means there is none.
std::string Shown(const Arg& a) {
    if (a.byReference) return "@" + a.variable + (a.row != 0 ? "(" + std::to_string(a.row) + "," + std::to_string(a.column) + ")" : "");
    std::string shown = Shown(a.value);
    return a.lengthOverride >= 0 ? shown + "/len " + std::to_string(a.lengthOverride) : shown;
}

}  // namespace

std::string ActionDriver::describe(const Call& call) {
    std::string out = call.name + "(";
    for (size_t i = 0; i < call.args.size(); i++) out += (i ? ", " : "") + Shown(call.args[i]);
    out += ")";
    // The count handed to the host can differ from the arguments in the list, because chooseCall
    // sometimes replaces it. It is shown just in that case, since the argument list alone would
    // then mislead.
    if (call.count != static_cast<int16_t>(call.args.size())) out += " count " + std::to_string(call.count);
    return out;
}

// ---------------------------------------------------------------------------------------
// Choices.

std::string ActionDriver::text() {
    // Of ten rolls, four give a known word, three give up to 8 arbitrary bytes, one gives up to
    // 300 bytes, one a long run of a single letter, and one the empty text.
    switch (choices_.below(10)) {
    case 0: case 1: case 2: case 3: return Pick(choices_, kWords);
    case 4: case 5: case 6: return choices_.bytes(8);
    case 7: return choices_.bytes(300);
    case 8: {
        // The length falls between 245 and 260, on both sides of the 250 characters that
        // checkSearchText allows.
        uint32_t length = 245 + choices_.below(16);
        auto letter = static_cast<char>('A' + choices_.below(26));
        return std::string(length, letter);
    }
    default: return "";
    }
}

// Half the draws come from the table and a quarter are whole numbers from 0 to 300. The rest take
// 64 random bits as a double, which reaches NaNs, denormals and extreme exponents; memcpy is the
// defined way to reinterpret them.
double ActionDriver::number() {
    switch (choices_.below(4)) {
    case 0: case 1: return Pick(choices_, kNumbers);
    case 2: return static_cast<double>(choices_.below(301));
    default: {
        uint64_t bits = Word64(choices_);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    }
}

// Half of the values are texts. No case makes a date, although Shown can print one.
Value ActionDriver::value() {
    switch (choices_.below(8)) {
    case 0: case 1: case 2: case 3: return Value::Text(text());
    case 4: return Value::Number(number());
    // One integer in three is an arbitrary 32-bit word, negative when its top bit is set; the
    // others run from 0 to 299.
    case 5: return Value::Integer(static_cast<int32_t>(choices_.below(3) == 0 ? choices_.word() : choices_.below(300)));
    case 6: return Value::Logical(choices_.below(2) == 1);
    default: return Value::Number(static_cast<double>(choices_.below(256)));
    }
}

Arg ActionDriver::arg() {
    switch (choices_.below(10)) {
    case 0: case 1: {
        // Three references in four name the whole variable. For the rest the row is -1 to 3, which
        // includes subscripts outside an array; a row that comes out as 0 again means the whole
        // variable. The column, 0 to 3, is drawn just for a nonzero row.
        auto row = static_cast<int16_t>(choices_.below(4) == 0 ? static_cast<int>(choices_.below(5)) - 1 : 0);
        auto column = static_cast<int16_t>(row != 0 ? choices_.below(4) : 0);
        return Arg::Ref(Pick(choices_, kVariables), row, column);
    }
    case 2: {
        // A length field shorter than the text: the library takes exactly that many bytes.
        Arg a = Arg::Text(text());
        // below(size) stops at size - 1, so the override is strictly shorter than the text: for
        // "calc" it is 0 to 3. An empty text has no shorter length and keeps its own.
        if (!a.value.text.empty()) a.lengthOverride = choices_.below(static_cast<uint32_t>(a.value.text.size()));
        return a;
    }
    default: return Arg::Of(value());
    }
}

ActionDriver::Call ActionDriver::chooseCall() {
    // VELAINIT and VELAPERS take parameters: they come up more often, half of the time
    // with parameters a program would pass.
    uint32_t which = choices_.below(18);
    // Rolls 12 to 14 mean VELAINIT and 15 to 17 VELAPERS, so with its own entry in the table each
    // comes up four times in 18. The coin is tossed just for these rolls; when it fails, the name
    // stays and the arguments are arbitrary.
    if (which >= 12 && choices_.below(2) == 0) return which < 15 ? sensibleInit() : sensiblePers();
    Call call;
    call.name = which >= 12 ? (which < 15 ? "VELAINIT" : "VELAPERS") : kFunctions[which];
    size_t n = choices_.below(3) == 0 ? choices_.below(7) : choices_.below(5);
    for (size_t i = 0; i < n; i++) call.args.push_back(arg());
    call.count = static_cast<int16_t>(n);
    // One call in ten announces a count unrelated to its arguments. The 16-bit cast can make it
    // negative: a word ending in 0xFFFF gives -1.
    if (choices_.below(10) == 0) call.count = static_cast<int16_t>(choices_.word());
    return call;
}

ActionDriver::Call ActionDriver::sensibleInit() {
    static const char* const kModes[] = {"U", "L", "A", "P", "u", "p"};
    static const char* const kPrefixes[] = {"", "", "B", "BR", "S", "Van "};
    static const char* const kLabels[] = {"", "", "*", "Find:", "Key"};
    Call call;
    call.name = "VELAINIT";
    // The parameters are positional, so n takes the first n of mode, prefix, label and title; a
    // title comes only with the three before it.
    size_t n = choices_.below(5);
    if (n >= 1) call.args.push_back(Arg::Text(Pick(choices_, kModes)));
    if (n >= 2) call.args.push_back(Arg::Text(Pick(choices_, kPrefixes)));
    if (n >= 3) call.args.push_back(Arg::Text(Pick(choices_, kLabels)));
    if (n >= 4) {
        // Half of the titles are that of the window current at this moment, so that a call can
        // name a window that exists; the others are empty.
        std::string title = choices_.below(2) == 0 ? host_.window(host_.currentWindow()).title : "";
        call.args.push_back(Arg::Text(title));
    }
    call.count = static_cast<int16_t>(n);
    return call;
}

ActionDriver::Call ActionDriver::sensiblePers() {
    static const char* const kTypes[] = {"keylen", "KEYLEN", "calc", "Calc", "standard", "STANDARD"};
    Call call;
    call.name = "VELAPERS";
    std::string type = Pick(choices_, kTypes);
    call.args.push_back(Arg::Text(type));
    // The key length types get a second parameter each time, the other types once in four. It is
    // mostly 1 to 250, and otherwise any 32-bit word read as signed.
    if (type[0] == 'k' || type[0] == 'K' || choices_.below(4) == 0) {
        call.args.push_back(Arg::Integer(static_cast<int32_t>(choices_.below(4) == 0 ? choices_.word() : 1 + choices_.below(250))));
    }
    call.count = static_cast<int16_t>(call.args.size());
    return call;
}

// Half of the codes are plain letters, lower case twice as often as upper case, so that searches
// grow by typing. The other half mixes listed codes, codes below 512 and arbitrary words.
uint32_t ActionDriver::keyCode() {
    switch (choices_.below(6)) {
    case 0: case 1: return 'a' + choices_.below(26);
    case 2: return Pick(choices_, kKeyCodes);
    case 3: return choices_.below(512);
    case 4: return 'A' + choices_.below(26);
    default: return choices_.word();
    }
}

uint32_t ActionDriver::modifiers() {
    return choices_.below(8) == 0 ? choices_.word() : Pick(choices_, kModifiers);
}

// ---------------------------------------------------------------------------------------
// Actions.

void ActionDriver::step() {
    // The log is trimmed before the action and not during it: runCall and runEvent remember its
    // size as an index, and checkAction relies on that index still being right.
    trimLog();
    expireRepeatingFaults();
    counts.actions++;
    uint64_t deliveredBefore = counts.delivered;
    size_t nestedBefore = nestedFired_;
    chooseAction();
    // Only a keystroke seeks, and so changes the key VELASEARCH reports: it is checked
    // after an action that delivered an event or made a nested call.
    if (counts.delivered != deliveredBefore || nestedFired_ != nestedBefore) checkSearchText();
}

void ActionDriver::chooseAction() {
    // Without a search the session starts one now and then, as a program would.
    if (!host_.handlerActive() && choices_.below(4) == 0) {
        // A quarter of the actions without an active handler go straight to a well-formed
        // VELAINIT. Otherwise key events would mostly find no handler to receive them.
        runCall(sensibleInit());
        return;
    }
    // One roll decides the action, and the bounds are cumulative, so each action's share in
    // percent is the distance to the bound before it: 22 for a key, 16 for a function call, 7 for
    // a raw operation at the end. Widening one share means moving the later bounds too.
    uint32_t roll = choices_.below(100);
    if (roll < 22) keyEvent();
    else if (roll < 30) typeBurst();
    else if (roll < 35) runEvent(kEventIdle, 0, 0);
    else if (roll < 38) moveClock();
    else if (roll < 39) otherEvent();
    else if (roll < 55) callFunction();
    else if (roll < 60) changeCasePairs();
    else if (roll < 63) changeVariable();
    else if (roll < 66) changeSetting();
    else if (roll < 68) changeExpression();
    else if (roll < 72) changeWindows();
    else if (roll < 75) changeTable();
    else if (roll < 81) armServiceFault();
    else if (roll < 84) armHook();
    else if (roll < 89) armNestedCall();
    else if (roll < 93) fillOrFreeTable();
    else rawOperation();
}

void ActionDriver::callFunction() { runCall(chooseCall()); }

void ActionDriver::keyEvent() {
    // The code is drawn before modifiers() runs in the next statement, which keeps the order of
    // choices fixed as Word64 requires.
    uint32_t code = keyCode();
    runEvent(kEventKey, code, modifiers());
}

void ActionDriver::typeBurst() {
    std::string keys = choices_.below(2) == 0 ? std::string(Pick(choices_, kWords)) : choices_.bytes(8);
    // Each byte is a separate event with its own checks. The unsigned loop variable keeps a byte
    // such as 0x84 at 132 instead of a huge code after sign extension.
    for (unsigned char c : keys) runEvent(kEventKey, c, 0);
}

void ActionDriver::otherEvent() {
    // Half of the kinds are arbitrary 16-bit values and half lie from 0 to 19.
    auto kind = static_cast<uint16_t>(choices_.below(2) == 0 ? choices_.word() : choices_.below(20));
    uint32_t code = keyCode();
    runEvent(kind, code, modifiers());
}

void ActionDriver::moveClock() {
    switch (choices_.below(4)) {
    case 0: host_.advance(choices_.below(4)); break;
    case 1: host_.advance(0.01 * choices_.below(100)); break;
    case 2: host_.advance(1000); break;
    default: host_.now = Word64(choices_); break;  // also backwards
    }
    if (trace) note("clock " + std::to_string(host_.now));
}

void ActionDriver::changeCasePairs() {
    const char* name = "_VELAINTER";
    switch (choices_.below(6)) {
    case 0:
        if (trace) note("_VELAINTER released");
        host_.releaseVar(name);
        break;
    case 1:
        if (trace) note("_VELAINTER a plain variable");
        host_.setVar(name, value());
        break;
    case 2: {
        std::vector<Value> elements(choices_.below(5));
        for (Value& v : elements) v = value();
        host_.setArray1(name, elements);
        if (trace) note("_VELAINTER one dimension");
        break;
    }
    default: {
        // Mostly pairs of codes, now and then an element of another type.
        int rows = static_cast<int>(choices_.below(7));
        int columns = choices_.below(4) == 0 ? static_cast<int>(choices_.below(4)) : 2;
        // rows is 0 to 6, and columns is 2 or, once in four, 0 to 3. Either can be 0, and the
        // vector is then empty, as an array without elements needs.
        std::vector<Value> elements(static_cast<size_t>(rows * columns));
        for (Value& v : elements) {
            v = choices_.below(6) == 0 ? value() : Value::Number(static_cast<double>(choices_.below(300)));
        }
        host_.setArray(name, rows, columns, elements);
        if (trace) {
            std::string shown;
            for (const Value& v : elements) shown += " " + Shown(v);
            note("_VELAINTER " + std::to_string(rows) + "x" + std::to_string(columns) + ":" + shown);
        }
        break;
    }
    }
}

void ActionDriver::changeVariable() {
    const char* name = Pick(choices_, kVariables);
    switch (choices_.below(4)) {
    case 0:
        if (trace) note(std::string(name) + " released");
        host_.releaseVar(name);
        break;
    case 1: {
        std::vector<Value> elements(1 + choices_.below(3));
        for (Value& v : elements) v = value();
        if (trace) note(std::string(name) + " an array of " + std::to_string(elements.size()));
        host_.setArray1(name, elements);
        break;
    }
    default: {
        Value v = value();
        if (trace) note(std::string(name) + " = " + Shown(v));
        host_.setVar(name, v);
        break;
    }
    }
}

void ActionDriver::changeSetting() {
    static const char* const kSettings[] = {"TALK", "NEAR", "BELL"};
    const char* setting = Pick(choices_, kSettings);
    bool on = choices_.below(2) == 1;
    if (trace) note(std::string("SET ") + setting + (on ? " ON" : " OFF"));
    host_.set(setting, on);
}

void ActionDriver::changeExpression() {
    switch (choices_.below(3)) {
    case 0: {
        const char* expression = Pick(choices_, kExpressions);
        Value v = value();
        if (trace) note(std::string(expression) + " gives " + Shown(v));
        host_.setExpression(expression, v);
        break;
    }
    case 1:
        host_.dblclick = number();
        if (trace) note("_DBLCLICK " + std::to_string(host_.dblclick));
        break;
    default: {
        // Cursor positions are mostly ones a screen could have, rows 0 to 29 and columns 0 to 89;
        // one coordinate in four is an arbitrary word, which may be negative.
        auto row = static_cast<int>(choices_.below(4) == 0 ? choices_.word() : choices_.below(30));
        auto column = static_cast<int>(choices_.below(4) == 0 ? choices_.word() : choices_.below(90));
        if (trace) note("cursor " + std::to_string(row) + "," + std::to_string(column));
        host_.setCursor(row, column);
        break;
    }
    }
}

void ActionDriver::changeWindows() {
    switch (choices_.below(3)) {
    case 0: {
        std::string title = choices_.below(2) == 0 ? std::string(Pick(choices_, kWords)) : choices_.bytes(100);
        auto width = static_cast<int>(choices_.below(121));
        auto height = static_cast<int>(choices_.below(31));
        uint32_t window = host_.openWindow(title, width, height);
        if (trace) note("window " + std::to_string(window) + " '" + Shown(title) + "'");
        break;
    }
    case 1:
        host_.activate(choices_.below(12));  // also windows that do not exist
        if (trace) note("window " + std::to_string(host_.currentWindow()) + " current");
        break;
    default:
        host_.window(host_.currentWindow()).title = choices_.bytes(100);
        if (trace) note("title '" + Shown(host_.window(host_.currentWindow()).title) + "'");
        break;
    }
}

void ActionDriver::changeTable() {
    if (choices_.below(3) == 0) {
        // The target runs from -2 to 9 while tables here hold at most eight records, so moves
        // before the first and past the last record are included. The cast comes before the
        // subtraction because unsigned arithmetic would wrap.
        host_.go(static_cast<int>(choices_.below(12)) - 2);
        if (trace) note("go " + std::to_string(host_.recno()));
        return;
    }
    std::vector<std::string> keys(choices_.below(9));
    for (std::string& k : keys) k = choices_.below(2) == 0 ? std::string(Pick(choices_, kWords)) : choices_.bytes(20);
    if (trace) note("table of " + std::to_string(keys.size()) + " records");
    host_.useTable(keys);
}

void ActionDriver::armServiceFault() {
    if (choices_.below(3) == 0) {
        if (trace) note("faults cleared");
        host_.faults.clear();
        return;
    }
    if (host_.faults.size() >= kMaxFaults) host_.faults.erase(host_.faults.begin());
    Fault fault;
    fault.service = Pick(choices_, kFaultServices);
    if (choices_.below(4) == 0) fault.match = Pick(choices_, kMatches);
    fault.nth = choices_.below(8) == 0 ? 0 : static_cast<int>(1 + choices_.below(6));  // 0: every call
    fault.action = choices_.below(3) == 0 ? Fault::kRaise : Fault::kReturn;
    fault.value = choices_.below(3) == 0 ? choices_.word() : Pick(choices_, kFaultValues);
    // A fault on either handler service can leave the registration different from what the library
    // believes. The flag stays set for the rest of the session, even after the fault is cleared,
    // and finish then does not demand that the handler is gone.
    if (fault.service == kHostActivateHandler || fault.service == kHostDeactivateHandler) {
        handlerFaulted_ = true;
    }
    if (trace) note("fault on service " + std::to_string(fault.service) + " '" + fault.match + "' nth " + std::to_string(fault.nth) + (fault.action == Fault::kRaise ? " raise " : " return ") + std::to_string(fault.value));
    host_.faults.push_back(fault);
    counts.faults++;
}

// A request of the library's that fails: once, or from then on for a few actions (a
// lasting one would leave most of the session without a search).
void ActionDriver::armHook() {
    bool memory = choices_.below(2) == 0;
    if (faultSwitch_ == nullptr) return;
    // One time in four the hook is set to 0, which disarms it; otherwise it strikes at the first
    // to sixth request from now.
    int32_t failAt = choices_.below(4) == 0 ? 0 : static_cast<int32_t>(1 + choices_.below(6));
    bool repeat = choices_.below(4) == 0;
    if (trace) note(std::string(memory ? "memory" : "table") + " hook at " + std::to_string(failAt) + (repeat ? " and on" : ""));
    Armed& armed = memory ? memoryArmed_ : tableArmed_;
    // The driver keeps its own record of what it armed, because suspendFaults has to work out what
    // is left of the count and resumeFaults has to arm it again.
    armed = {failAt, repeat};
    // step counts down before it chooses an action, so a value of 4 leaves the fault in force for
    // three more actions.
    if (repeat) repeatingSteps_ = 1 + choices_.below(4);
    faultSwitch_(memory ? kFaultMemory : kFaultTable, failAt, repeat ? 1 : 0);
    counts.faults++;
}

void ActionDriver::expireRepeatingFaults() {
    // Only the countdown's change from 1 to 0 gets past this line. The fault switch needs no null
    // test below, since armHook sets the countdown only after testing it.
    if (repeatingSteps_ == 0 || --repeatingSteps_ != 0) return;
    for (auto [target, armed] : {std::pair{kFaultMemory, &memoryArmed_}, std::pair{kFaultTable, &tableArmed_}}) {
        // A hook armed to fail once is left alone; it keeps waiting for its request while the
        // repeating one is disarmed.
        if (!armed->repeat) continue;
        *armed = {};
        faultSwitch_(target, 0, 0);
    }
    if (trace) note("repeating faults expired");
}

// While the host serves the nth request from now, it calls into the library again: a
// function or an event.
void ActionDriver::armNestedCall() {
    int at = static_cast<int>(1 + choices_.below(12));
    uint32_t kind = choices_.below(3);
    // The call, the key and the modifiers are all drawn now, whichever kind was rolled, and
    // captured by value. The callback itself draws no choice. Separate declarators are evaluated
    // in order, so the key still comes before its modifiers.
    Call call = chooseCall();
    uint32_t code = keyCode(), mods = modifiers();
    if (trace) note("nested at request " + std::to_string(at) + ": " + (kind == 0 ? "key " + std::to_string(code) + " mods " + std::to_string(mods) : kind == 1 ? std::string("idle") : describe(call)));
    // The counter is shared so that copies of the callback count together, and the lambda can
    // change it without being mutable. With at = 3 the third request fires; requests made by the
    // nested call find the counter at 4 or more and return at once, so the callback does not
    // recurse.
    auto seen = std::make_shared<int>(0);
    // There is one callback slot: arming again replaces a nested call that has not fired yet.
    host_.onService = [this, at, kind, call, code, mods, seen](ServiceRequest&) {
        if (++*seen != at) return;
        if (trace) note("  nested call fires");
        // Counting the nested call lets the checks of the outer action allow for its raise and the
        // blocks it may leave.
        nestedFired_++;
        counts.nested++;
        if (kind == 0) {
            // This is read before the event, because the event can itself change whether a handler
            // is active.
            bool dispatched = host_.handlerActive();
            host_.event(kEventKey, code, mods);
            observe(host_.lastEventOutcome);
            if (dispatched && host_.lastEventOutcome.dispatchResult != 0) violation("nested event: DispatchAPI gave nonzero");
        } else if (kind == 1) {
            host_.event(kEventIdle, 0, 0);
            observe(host_.lastEventOutcome);
        } else {
            Outcome o = host_.callLoosely(call.name, call.args, call.count);
            observe(o);
            if (host_.routine(call.name) != nullptr && o.dispatchResult != 0) violation("nested call: DispatchAPI gave nonzero");
        }
    };
}

void ActionDriver::fillOrFreeTable() {
    // With no fillers left this branch is taken whatever the coin said, so the freeing code below
    // can draw an index from a list that is not empty.
    if (choices_.below(2) == 0 || fillers_.empty()) {
        // Three fills in four ask for up to 8 blocks; the fourth kind asks for up to 300 to press
        // on the table's capacity.
        uint32_t n = 1 + choices_.below(choices_.below(4) == 0 ? 300 : 8);
        for (uint32_t i = 0; i < n; i++) {
            // Sizes a host asks for; the two largest are refused before any memory is sought.
            uint32_t size = choices_.below(8) == 0 ? 0xFFFFFFFFu - choices_.below(2) : choices_.below(300);
            auto handle = static_cast<MemHandle>(operation(kOpAllocHandle, size, kFillerTag));
            // A refused request gives 0 and is not recorded. fillers_ thus lists just the blocks
            // the driver owns, which finish compares with the slots in use.
            if (handle != 0) fillers_.push_back(handle);
        }
        if (trace) note("table filled: " + std::to_string(host_.usedSlots()) + " slots used");
        return;
    }
    uint32_t n = 1 + choices_.below(static_cast<uint32_t>(fillers_.size()));
    for (uint32_t i = 0; i < n && !fillers_.empty(); i++) {
        // The block to free is picked at random, which leaves gaps between the used slots instead
        // of emptying the table from one end.
        size_t at = choices_.below(static_cast<uint32_t>(fillers_.size()));
        operation(kOpFreeHandle, fillers_[at]);
        fillers_.erase(fillers_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (trace) note("fillers freed: " + std::to_string(host_.usedSlots()) + " slots used");
}

// Operations the host may call at any time: the undefined ones, the table again, op 0
// again, addresses of any handle, and the pointer registry.
void ActionDriver::rawOperation() {
    // kOpFreeHandle is not among the named operations: freeing an arbitrary handle would upset the
    // block counts that runCall and finish check.
    static const uint32_t kOps[] = {3, 5, 7, 8, 9, 12, 13, 15, 19, 0xFFFFFFFFu, kOpTable, kOpInit,
                                    kOpHandlePtr, kOpRegisterPointer, kOpUnregisterPointer, kOpLookupPointer};
    uint32_t op = Pick(choices_, kOps);
    // Operation 0 goes through the host's own init instead of operation, so onOperation does not
    // see it, and no arguments are drawn for it.
    if (op == kOpInit) {
        if (trace) note("op 0 again");
        host_.init();
        return;
    }
    uint32_t a = choices_.below(2) == 0 ? choices_.below(300) : choices_.word();
    uint32_t b = choices_.word();
    if (trace) note("op " + std::to_string(op) + " " + std::to_string(a) + " " + std::to_string(b));
    operation(op, a, b);
}

// ---------------------------------------------------------------------------------------
// Running and checking.

Outcome ActionDriver::runCall(const Call& call) {
    counts.calls++;
    // These sizes are taken before the call, so that checkAction can look at just the log entries,
    // nested calls and raises this call adds.
    size_t logBegin = host_.log.size(), nestedBefore = nestedFired_, errorsBefore = host_.errors.size();
    if (trace) note(describe(call));
    Outcome outcome = host_.callLoosely(call.name, call.args, call.count);
    observe(outcome);
    bool dispatched = host_.routine(call.name) != nullptr;
    if (trace && outcome.raised) note("  raised " + std::to_string(outcome.errorNumber) + " " + outcome.errorMessage);
    checkAction(outcome, dispatched, logBegin, nestedBefore, errorsBefore);
    bool closing = call.name == "VELACANC" || call.name == "VELACLOSE";
    // The library must hold no blocks after a close that ran to its end. The check is skipped when
    // the call raised, and when a nested call fired, since that call may have started a new search
    // with blocks of its own.
    if (closing && dispatched && !outcome.raised && nestedFired_ == nestedBefore) {
        if (host_.libraryBlocks() != 0) violation("a block of the library's is left after " + call.name);
        if (host_.copyBlocks() != 0) violation("a loaded copy is left after " + call.name);
    }
    return outcome;
}

void ActionDriver::runEvent(uint16_t kind, uint32_t code, uint32_t mods) {
    counts.events++;
    size_t logBegin = host_.log.size(), nestedBefore = nestedFired_, errorsBefore = host_.errors.size();
    // The handler may unregister itself while it handles the event, so asking afterwards could
    // wrongly excuse a nonzero dispatch result.
    bool dispatched = host_.handlerActive();
    if (dispatched) counts.delivered++;
    if (trace) note("event " + std::to_string(kind) + " key " + std::to_string(code) + " mods " + std::to_string(mods) + " at " + std::to_string(host_.now));
    host_.event(kind, code, mods, choices_.word());
    observe(host_.lastEventOutcome);
    checkAction(host_.lastEventOutcome, dispatched, logBegin, nestedBefore, errorsBefore);
}

// DispatchAPI gave 0; a raise ended its activation: one raise, the last request of it.
void ActionDriver::checkAction(const Outcome& outcome, bool dispatched, size_t logBegin,
                               size_t nestedBefore, size_t errorsBefore) {
    if (dispatched && outcome.dispatchResult != 0) violation("DispatchAPI gave nonzero");
    size_t nested = nestedFired_ - nestedBefore;
    size_t raises = host_.errors.size() - errorsBefore;
    // Each nested call is an activation of its own and may raise once. With one nested call, two
    // raises pass and a third is a violation.
    if (raises > 1 + nested) violation("more than one raise in one activation");
    // Once a nested call has run, the last log entry may belong to it, so the order of requests is
    // judged only without one.
    if (nested == 0 && outcome.raised) {
        if (host_.log.size() <= logBegin) {
            violation("a raise that the host did not log");
            // Without this return, back() below would read an entry from an earlier action or from
            // an empty log when the violation handler returns.
            return;
        }
        // The last request is a raise, or one the host turned into a raise (a fault).
        uint32_t last = host_.log.back().service;
        bool turned = false;
        // The fault list must still be the one in force during the action, so this check has to
        // run before faults are changed or restored.
        for (const Fault& fault : host_.faults) turned = turned || (fault.service == last && fault.action == Fault::kRaise);
        if (last != kHostRaiseError && last != kHostRaiseUserError && !turned) {
            violation("a request of the library's followed its raise: service " + std::to_string(last));
        }
    }
}

// VELASEARCH, with every fault held back: the key it reports fits 250 characters.
void ActionDriver::checkSearchText() {
    suspendFaults();
    size_t logBegin = host_.log.size(), errorsBefore = host_.errors.size();
    Outcome outcome = host_.call("VELASEARCH");
    observe(outcome);
    // nestedFired_ is passed as it stands after the call: the callback is suspended, so no nested
    // call can have fired and the strict checks apply.
    checkAction(outcome, true, logBegin, nestedFired_, errorsBefore);
    if (outcome.raised) violation("VELASEARCH raised");
    // The text and the length reported beside it are tested separately, since either could exceed
    // the limit alone.
    if (outcome.returned && (outcome.result.text.size() > kLongestSearch || outcome.resultLength > kLongestSearch)) {
        violation("VELASEARCH gave " + std::to_string(outcome.resultLength) + " characters");
    }
    resumeFaults();
}

// Each call must be matched by resumeFaults before the next one; a second call in a row would
// overwrite the saved faults and callback with empty ones.
void ActionDriver::suspendFaults() {
    suspendedFaults_ = std::move(host_.faults);
    // A moved-from vector or function is valid but its content is unspecified, so both are emptied
    // explicitly.
    host_.faults.clear();
    suspendedHook_ = std::move(host_.onService);
    host_.onService = nullptr;
    // Each hook counts from the call that armed it: keep what is left of the count. A
    // repeating fault that has struck fails from the next request on.
    if (faultSwitch_ != nullptr) {
        for (auto [target, armed] : {std::pair{kFaultMemory, &memoryArmed_}, std::pair{kFaultTable, &tableArmed_}}) {
            // Setting a hook to 0 disarms it and gives back how many requests it had counted.
            int32_t counted = faultSwitch_(target, 0, 0);
            // A hook at 5 that has counted 2 requests goes on with 3. One at 3 that has counted 3
            // has struck: it becomes 0 if it was to fail once, or 1 if it repeats. A disarmed hook
            // stays at 0.
            if (armed->failAt > counted) {
                armed->failAt -= counted;
            } else {
                armed->failAt = armed->repeat && armed->failAt != 0 ? 1 : 0;
            }
        }
    }
}

void ActionDriver::resumeFaults() {
    host_.faults = std::move(suspendedFaults_);
    suspendedFaults_.clear();
    host_.onService = std::move(suspendedHook_);
    suspendedHook_ = nullptr;
    if (faultSwitch_ != nullptr) {
        // A remaining count of 0 is passed on as well and simply leaves that hook disarmed.
        faultSwitch_(kFaultMemory, memoryArmed_.failAt, memoryArmed_.repeat ? 1 : 0);
        faultSwitch_(kFaultTable, tableArmed_.failAt, tableArmed_.repeat ? 1 : 0);
    }
}

void ActionDriver::trimLog() {
    // The bound is exclusive: 100000 entries stay and one more empties the log. The seeks are
    // added to the total first, because the host can no longer count them once the log is gone.
    if (host_.log.size() > kLogTrim) {
        counts.seeks += static_cast<uint64_t>(host_.count(kHostSeek));
        host_.log.clear();
    }
    if (host_.errors.size() > kLogTrim) host_.errors.clear();
    if (host_.keysToHost.size() > kLogTrim) host_.keysToHost.clear();
    if (host_.boxes.size() > kLogTrim) host_.boxes.clear();
    if (host_.deactivatedIds.size() > kLogTrim) host_.deactivatedIds.clear();
}

// The order matters: faults go first so that the closing calls run on a plain host, then the
// search is checked while it may still be active, and VELACANC ends it before blocks are counted.
void ActionDriver::finish() {
    host_.faults.clear();
    host_.onService = nullptr;
    if (faultSwitch_ != nullptr) {
        faultSwitch_(kFaultMemory, 0, 0);
        faultSwitch_(kFaultTable, 0, 0);
    }
    // The records are cleared before checkSearchText, because its resumeFaults would otherwise arm
    // the old hooks again for VELACANC.
    memoryArmed_ = tableArmed_ = {};
    checkSearchText();

    // This adds the seeks logged since the last trim, and clearing the log keeps them from being
    // counted twice.
    counts.seeks += static_cast<uint64_t>(host_.count(kHostSeek));
    host_.log.clear();
    Outcome closed = host_.call("VELACANC");
    observe(closed);
    if (closed.raised) violation("VELACANC raised on a plain host");
    if (host_.libraryBlocks() != 0) violation("blocks of the library's are left after VELACANC");
    if (host_.copyBlocks() != 0) violation("loaded copies are left after VELACANC");
    // With the library's blocks and copies gone, the slots in use must equal the driver's fillers.
    // This also catches a filler that was lost or a block that neither of the two counts above
    // includes.
    if (host_.usedSlots() != static_cast<int>(fillers_.size())) {
        violation("the table holds " + std::to_string(host_.usedSlots()) + " blocks, the host's own are " +
                  std::to_string(fillers_.size()));
    }
    if (!handlerFaulted_ && host_.handlerActive()) violation("a handler is still registered after VELACANC");
    // The fillers are freed only after the comparison above, which needs them in place; the table
    // must then be empty.
    for (MemHandle filler : fillers_) host_.dispatchOp(kOpFreeHandle, filler);
    fillers_.clear();
    if (host_.usedSlots() != 0) violation("blocks are left in the table after the host freed its own");
}

}  // namespace vhost
