// The emulated host: the host as the library sees it. It loads the module, owns the
// handle tables, runs op 0, calls functions by name, delivers events, and serves the 22
// services on small, faithful models: memory variables and arrays, a few expressions,
// a work area with an index and a record pointer, windows with a character grid, and a
// clock. It logs every service call (unless told not to) and records every error the
// library raises.
#pragma once

#include "bridge/records.h"
#include "module.h"
#include "work_area.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vhost {

// Host error numbers the models give (the library passes them on unchanged).
constexpr uint32_t kHostErrorNoVariable = 12;   // variable not found
constexpr uint32_t kHostErrorSubscript = 31;    // invalid subscript reference
constexpr uint32_t kHostErrorNotArray = 232;    // not an array

// A value as the host's programs see it.
struct Value {
    enum Kind { kText, kNumber, kInteger, kLogical, kDate } kind = kText;
    std::string text;        // a text, or a date as "YYYYMMDD" ("        " for none)
    double number = 0;
    int decimals = -1;       // a number's decimals as written or stored; -1 not known
    int32_t integer = 0;
    bool logical = false;

    static Value Text(std::string text);
    static Value Number(double number, int decimals = -1);
    static Value Integer(int32_t integer);
    static Value Logical(bool logical);
    static Value Date(std::string yyyymmdd);
    bool operator==(const Value& other) const;
};

// A parameter of a call: a value, or a reference to a memory variable or array element.
struct Arg {
    Value value;
    bool byReference = false;
    std::string variable;
    int16_t row = 0, column = 0;
    int64_t lengthOverride = -1;   // a careless host: a text whose length field lies

    static Arg Of(Value value) {
        Arg arg;
        arg.value = std::move(value);
        return arg;
    }
    static Arg Text(std::string text) { return Of(Value::Text(std::move(text))); }
    static Arg Number(double number) { return Of(Value::Number(number)); }
    static Arg Integer(int32_t integer) { return Of(Value::Integer(integer)); }
    static Arg Logical(bool logical) { return Of(Value::Logical(logical)); }
    static Arg Ref(std::string variable, int16_t row = 0, int16_t column = 0);
};

// What a library function call or an event delivery left behind.
struct Outcome {
    bool raised = false;           // the library called HostRaiseError or HostRaiseUserError
    uint32_t errorNumber = 0;      // HostRaiseError's number
    std::string errorMessage;      // HostRaiseUserError's message
    bool userError = false;
    bool returned = false;         // the library called HostReturn
    Value result;                  // the value it returned ('H' as text, 'L' as logical)
    char resultType = 0;           // the type letter the library gave
    uint32_t resultLength = 0;     // its `length` field
    bool resultTerminated = false; // an 'H' block held a NUL after the text
    int32_t dispatchResult = -1;   // what DispatchAPI returned
};

struct LoggedService {
    uint32_t service;
    uint32_t argA, argB, argC, argD, extra;
    std::string text;   // decoded: the name, expression, message, written text or sought key
};

struct Window {
    uint32_t handle = 0;
    std::string title;
    int left = 0, top = 0, right = 0, bottom = 0;   // screen rectangle of an opened window
    int width = 80, height = 25;                    // output area, columns and rows
    int column = 0, row = 0;                        // output position
    bool visible = true;
    bool removed = false;
    bool library = false;        // opened by the library through HostOpenWindow
    uint32_t options = 0;        // HostOpenWindow's argB, argC, argD
    uint32_t optionC = 0, optionD = 0;
    std::string border;          // the 16 border bytes
    std::vector<std::string> grid;

    std::string line(int r) const;  // the row as the user sees it
};

struct MessageBox {
    std::string text;
    std::vector<std::string> buttons;  // the button texts the library gave, "" for none
    uint32_t argA, argC, argD;
};

// How a service misbehaves on purpose.
struct Fault {
    uint32_t service = 0;      // the service concerned
    std::string match;         // only calls whose decoded text equals this ("" any)
    int nth = 0;               // only the nth matching call from now, from 1 (0: every one)
    enum Action { kReturn, kRaise } action = kReturn;
    uint32_t value = 0;        // kReturn: the result word; kRaise: the error number
    int seen = 0;              // matching calls so far
};

struct HostOptions {
    uint16_t handleCapacity = 256;
    uint16_t registryCapacity = 64;
    bool terminateTitles = true;   // false: HostWindowTitle fills all 80 bytes, no NUL
    // What the host keeps of each service and key: true, every service in `log`, every
    // key it handled in `keysToHost`, every deactivated id in `deactivatedIds`, for the
    // tests and tools that compare them; false, none of them grows with the session.
    bool keepLog = true;
    // A careless host: HostFindVariable leaves these in the locator's two subscripts
    // instead of clearing them. The library sets them itself before each load.
    int16_t findLeavesSubscripts[2] = {0, 0};
};

class Host {
public:
    explicit Host(HostOptions options = {}, std::string modulePath = DefaultModulePath());
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loading. The constructor loads and runs op 0 (an empty path: no module until
    // load(path)); unload() calls the routine marked -3 (the library's close) through
    // op 1, then unloads the module. load(path) unloads the module loaded before, so
    // the library's close runs on every unload.
    void load();
    void load(const std::string& path);
    void unload();
    void init();                         // op 0 on the calling thread
    const FunctionTable* table() const { return table_; }
    DispatchEntry entry() const { return module_.dispatch(); }
    Module& module() { return module_; }
    void* routine(const std::string& name) const;  // a FunctionTable row's routine

    // One DispatchAPI call, raw.
    int32_t dispatch(EntryRequest& request);
    uint32_t dispatchOp(uint32_t op, uint32_t argA = 0, uint32_t argB = 0);  // gives argA after

    // Calls a library function by name, as a host program does.
    Outcome call(const std::string& name, const std::vector<Arg>& args = {});
    // As call, for a host that misbehaves: an unknown name calls nothing and gives an
    // empty Outcome, arguments beyond the ParamBlock's slots are dropped, and the block's
    // count is `count` whatever the number of arguments.
    Outcome callLoosely(const std::string& name, std::vector<Arg> args, int16_t count);
    // The text of value parameter i of the latest call as it was after the call.
    const std::string& paramTextAfterCall(size_t i) const { return paramTextsAfter_.at(i); }
    const std::vector<std::string>& paramTextsAfterCall() const { return paramTextsAfter_; }
    // Runs after each call, before the host frees the text block of value parameter
    // `index`: a test can look at the block itself (its size, its lock count).
    std::function<void(size_t index, MemHandle handle)> onParamText;

    // Events at the current clock. Give the handler's result (0 when no handler is
    // registered). A key the handler passes on is handled by the host: see keysToHost.
    int32_t key(uint32_t keyCode, uint32_t modifiers = 0);
    int32_t idle();
    int32_t event(uint16_t kind, uint32_t keyCode, uint32_t modifiers, uint32_t argA = 0);
    void type(const std::string& text);   // one key event per character
    void advance(double seconds);        // the clock runs at 900 units per second
    uint64_t now = 1000;
    HostEvent lastEvent{};               // the event as it was after the handler ran
    uint32_t lastEventArgA = 0;          // argA after the latest op 11
    Outcome lastEventOutcome;
    struct Key { uint32_t keyCode, modifiers; };
    std::vector<Key> keysToHost;         // keys the host handled itself, as rewritten
    bool handlerActive() const { return handlerId_ != 0; }
    uint32_t handlerId() const { return handlerId_; }
    // Handlers registered and not deactivated; events go to the latest only.
    int handlersRegistered() const { return static_cast<int>(registeredHandlers_.size()); }
    uint32_t handlerRoutine() const { return handlerRoutine_; }

    // Memory variables and arrays (names are case-insensitive).
    void setVar(const std::string& name, Value value);
    void setArray(const std::string& name, int rows, int columns, std::vector<Value> values = {});
    void setArray1(const std::string& name, std::vector<Value> values);  // one dimension
    void releaseVar(const std::string& name);  // the name stays known, the variable goes
    std::optional<Value> var(const std::string& name) const;
    // The shape of a variable: 0 a plain variable, 1 or 2 an array; -1 when none exists.
    struct Shape {
        int dimensions = -1;
        int rows = 0, columns = 0;
    };
    Shape shape(const std::string& name) const;
    // An array element, rows and columns from 1 (column 0 for a one-dimensional array).
    // Give the host's error number, 0 when it succeeded.
    uint32_t element(const std::string& name, int row, int column, Value& out) const;
    uint32_t setElement(const std::string& name, int row, int column, Value value);

    // Settings and expressions.
    void set(const std::string& setting, bool on);   // TALK, NEAR, BELL, EXACT
    // Turns the keeping of HostOptions::keepLog on or off from now on.
    void keepLog(bool on) { options_.keepLog = on; }
    bool setting(const std::string& setting) const;  // an unknown setting is OFF
    // Evaluates every expression the library asks for, when set (the expressions given
    // with setExpression still come first): gives 0 and the value, or a negative host
    // error number.
    std::function<int32_t(const std::string& expression, Value& result)> evaluator;
    void setExpression(const std::string& expression, Value value);  // ROW(), _DBLCLICK, ...
    double dblclick = 0.5;

    // The work area: records 1..n with these index keys, the pointer on record 1.
    void useTable(std::vector<std::string> keys);
    // Serves the record services from another work area (null: the key list again).
    void attachWorkArea(WorkArea* area) { area_ = area != nullptr ? area : &keyList_; }
    int recno() const { return area_->recno(); }
    void go(int record) { area_->go(record); }
    int reccount() const { return area_->reccount(); }
    bool eof() const { return recno() > reccount(); }
    std::string currentKey() const { return keyList_.currentKey(); }  // "" at end of file

    // Windows. The host starts with one screen window (80 x 25, title "Screen").
    uint32_t openWindow(const std::string& title, int width = 60, int height = 15);
    void closeWindow(uint32_t window);   // the screen window becomes current again
    void activate(uint32_t window) { currentWindow_ = window; }
    uint32_t currentWindow() const { return currentWindow_; }
    Window& window(uint32_t handle);
    const std::map<uint32_t, Window>& windows() const { return windows_; }  // by handle
    std::vector<Window*> libraryWindows();     // windows the library opened, in order
    Window* openLibraryWindow();               // the one still on screen, or null
    void setCursor(int row, int column);       // output position of the current window

    // The log of services (kept only with HostOptions::keepLog) and what the user saw
    // and heard. `errors` and `boxes` are kept either way: whoever shows them to a person
    // takes them out, so that they do not pile up.
    std::vector<LoggedService> log;
    int count(uint32_t service) const;
    std::vector<const LoggedService*> calls(uint32_t service) const;
    int bells = 0;
    std::vector<MessageBox> boxes;
    std::vector<uint32_t> deactivatedIds;
    std::vector<Outcome> errors;          // every raise, in calls and in events

    // Faults and nesting.
    std::vector<Fault> faults;
    std::function<void(ServiceRequest&)> onService;  // runs before a service is served
    // Runs as each request is logged, before onService: a tool's look at the request and
    // the records it points to while they are still there.
    std::function<void(const ServiceRequest&, const LoggedService&)> onLogged;

    // The handle tables, and counts of blocks by tag.
    HandleTable* handles() { return handleTable_; }
    PointerRegistry* registry() { return pointerRegistry_; }
    int blocksTagged(uint16_t tag);
    int libraryBlocks() { return blocksTagged(kLibraryTag); }  // the library's own
    int copyBlocks() { return blocksTagged(kCopyTag); }        // loaded copies given to it
    int usedSlots() const;
    std::string handleText(MemHandle handle, uint32_t length);  // through op 6
    uint16_t handleTag(MemHandle handle);

    static constexpr uint16_t kHostTag = 0x4856;  // texts the host keeps
    static constexpr uint16_t kCopyTag = 0x4C43;  // copies the host hands to the library

    // The service entry op 0 hands over: this host's own.
    ServiceEntry serviceEntry() const { return serviceEntry_; }
    // Serves one request; this host's service entry lands here. Nothing thrown while it
    // serves (out of memory, a hook's failure) crosses the library's frames: the request
    // comes back as the host's error 43, which ends the library's activation as any host
    // error does, and what was thrown is thrown again to the host's caller once
    // DispatchAPI has returned (from call, event, dispatch and the other entries).
    void serve(ServiceRequest& request);

private:
    void serveRequest(ServiceRequest& request);
    // What serve caught, taken out; thrown again once the library has returned.
    std::exception_ptr takeFailure() { return std::exchange(failure_, nullptr); }
    void rethrowFailure();
    Outcome invoke(void* routine, const std::vector<Arg>& args, int16_t count);
    MemHandle hostText(const std::string& text, uint16_t tag);  // through ops 2 and 6
    void fillValue(HostValue& out, const Value& value, uint16_t textTag);
    Value valueOf(const HostValue& in);
    int32_t nameIndex(const std::string& name, bool create);
    bool faultApplies(ServiceRequest& request, const std::string& text);
    std::string decodeText(const ServiceRequest& request);

    uint32_t serveLoadVariable(const HostLocator* locator, HostValue* value);
    uint32_t serveEvaluate(HostValue* value, const std::string& expression);
    uint32_t serveSeek(const std::string& sought);
    uint32_t serveOpenWindow(const ServiceRequest& request);
    void serveReturn(const HostValue* value);
    void serveError(ServiceRequest& request);
    void writeText(Window& window, const std::string& text);
    void clearArea(Window& window, int left, int top, int right, int bottom);

    struct Variable {
        bool exists = false;
        int dimensions = 0;     // 0 plain, 1 or 2 array
        int rows = 0, columns = 0;
        Value value;
        std::vector<Value> elements;  // row-major
    };
    // The place of element (row, column) among the elements of `v` (column 0 for a
    // one-dimensional array), or the host's error number when it is none of them.
    static uint32_t elementIndex(const Variable* v, int row, int column, size_t& index);

    HostOptions options_;
    std::string modulePath_;
    ServiceEntry serviceEntry_ = nullptr;
    Module module_;
    const FunctionTable* table_ = nullptr;
    std::vector<uint8_t> handleMemory_, registryMemory_;
    HandleTable* handleTable_ = nullptr;
    PointerRegistry* pointerRegistry_ = nullptr;

    std::vector<std::string> names_;             // name index -> upper-case name
    std::map<std::string, Variable> variables_;  // by upper-case name
    std::map<std::string, bool> settings_;
    std::map<std::string, Value> expressions_;

    KeyListArea keyList_;
    WorkArea* area_ = &keyList_;

    std::map<uint32_t, Window> windows_;
    Window nowhere_;                   // what window() gives for a handle of no window
    uint32_t currentWindow_ = 1;
    uint32_t nextWindow_ = 2;

    uint32_t handlerId_ = 0, handlerRoutine_ = 0, handlerDispatch_ = 0, nextHandlerId_ = 1;
    std::set<uint32_t> registeredHandlers_;

    Outcome* current_ = nullptr;       // the call or event being served
    std::exception_ptr failure_;       // thrown while a service was served
    std::vector<std::string> paramTextsAfter_;
};

}  // namespace vhost
