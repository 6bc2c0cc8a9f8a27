// The emulated host: loading, the tables, calls by name, events, and the models.
#include "emulated_host.h"
#include "names.h"
#include "service_entries.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace vhost {

namespace {

// Plays the host for a loaded library module: it owns the handle table and pointer registry, hands
// them over with its service entry at init, then drives the module by filling request records and
// dispatching them. Calls by name and events set current_ to their own Outcome while the module
// runs, and put the former one back afterwards so that calls can nest. Texts cross as blocks in
// the shared handle table, allocated and freed through the module's own operations. Variables,
// settings, expressions, key lists and windows are plain in-memory models that tests set up and
// read back. A module must be loaded before anything is dispatched.
uint32_t Word(const void* address) { return reinterpret_cast<uint32_t>(address); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Values and arguments.

Value Value::Text(std::string text) {
    Value v;
    v.kind = kText;
    v.text = std::move(text);
    return v;
}
Value Value::Number(double number, int decimals) {
    Value v;
    v.kind = kNumber;
    v.number = number;
    v.decimals = decimals;
    return v;
}
Value Value::Integer(int32_t integer) {
    Value v;
    v.kind = kInteger;
    v.integer = integer;
    return v;
}
// The date stays as its text of eight digits; nothing here checks or parses it.
Value Value::Date(std::string yyyymmdd) {
    Value v;
    v.kind = kDate;
    v.text = std::move(yyyymmdd);
    return v;
}
Value Value::Logical(bool logical) {
    Value v;
    v.kind = kLogical;
    v.logical = logical;
    return v;
}
// Kinds must match first, so Integer(5) and Number(5.0) differ. Decimals are left out of the
// comparison: Number(1.5, 1) equals Number(1.5, 2).
bool Value::operator==(const Value& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case kText: return text == other.text;
    case kNumber: return number == other.number;
    case kInteger: return integer == other.integer;
    case kLogical: return logical == other.logical;
    case kDate: return text == other.text;
    }
    return false;
}

// Row 0 refers to the variable as a whole; invoke then takes the subscript count from the
// variable's own dimensions.
Arg Arg::Ref(std::string variable, int16_t row, int16_t column) {
    Arg arg;
    arg.byReference = true;
    arg.variable = std::move(variable);
    arg.row = row;
    arg.column = column;
    return arg;
}

// Rows count from 0. One outside the grid gives an empty text, so a caller can probe past the
// edge.
std::string Window::line(int r) const {
    if (r < 0 || r >= static_cast<int>(grid.size())) return "";
    return grid[static_cast<size_t>(r)];
}

// ---------------------------------------------------------------------------------------
// Loading and the tables.

Host::Host(HostOptions options, std::string modulePath)
    : options_(options), modulePath_(std::move(modulePath)) {
    // Zero filling matters: a slot holding 0 counts as free in usedSlots and blocksTagged. The
    // size is a fixed head of 4 plus 4 per slot, so a capacity of 100 gives 404.
    handleMemory_.assign(4 + 4u * options_.handleCapacity, 0);
    handleTable_ = reinterpret_cast<HandleTable*>(handleMemory_.data());
    // Slot 0 is never handed out as a block, because handle 0 stands for a failed allocation; the
    // search therefore starts at 1.
    handleTable_->hint = 1;
    handleTable_->capacity = options_.handleCapacity;
    registryMemory_.assign(6 + 4u * options_.registryCapacity, 0);
    pointerRegistry_ = reinterpret_cast<PointerRegistry*>(registryMemory_.data());
    pointerRegistry_->hint = 1;
    pointerRegistry_->count = 0;
    pointerRegistry_->capacity = options_.registryCapacity;

    // The screen takes handle 1, which closeWindow falls back to when the current window goes
    // away.
    Window screen;
    screen.handle = 1;
    screen.title = "Screen";
    screen.grid.assign(25, std::string(80, ' '));
    windows_[1] = screen;
    settings_ = {{"TALK", false}, {"NEAR", false}, {"BELL", false}};
    // Must come before load(), since init passes this entry to the module.
    serviceEntry_ = BindServiceEntry(this);
    try {
        // An empty path makes a host without a module; load(path) can bring one in later.
        if (!modulePath_.empty()) load();
    } catch (...) {
        // The destructor doesn't run for an object whose constructor throws, so the entry has to
        // be released here.
        UnbindServiceEntry(serviceEntry_);
        throw;
    }
}

// The module goes first: its closing routines may still request services, which needs the entry to
// be bound.
Host::~Host() {
    if (module_.loaded()) unload();
    UnbindServiceEntry(serviceEntry_);
}

// A module whose init fails is unloaded again before the exception goes on, so it doesn't count as
// loaded.
void Host::load() {
    if (!module_.load(modulePath_)) throw std::runtime_error(module_.error());
    try {
        init();
    } catch (...) {
        module_.unload();
        throw;
    }
}

// The old module is closed before the new path is tried. If the new one fails to load, the host is
// left without a module.
void Host::load(const std::string& path) {
    unload();
    modulePath_ = path;
    load();
}

// The answer comes back in the same record that carried the question: argA goes in as the handle
// table and returns as the function table, argB goes in as the registry and returns as the cookie.
void Host::init() {
    EntryRequest request{};
    request.op = kOpInit;
    request.routine = Word(reinterpret_cast<void*>(serviceEntry_));
    request.argA = Word(handleTable_);
    request.argB = Word(pointerRegistry_);
    dispatch(request);
    table_ = reinterpret_cast<const FunctionTable*>(request.argA);
    if (table_ == nullptr || request.argB != kTableCookie) {
        throw std::runtime_error("op 0 gave no function table");
    }
}

void Host::unload() {
    // Rows with a parameter count of -3 are the routines to run at closing. They are called while
    // table_ is still set, because call() looks the name up through it, and while the module's
    // code is still in memory.
    if (table_ != nullptr) {
        for (int i = 0; i < table_->count; i++) {
            const FunctionEntry& row = table_->entries[i];
            if (row.paramCount == -3) call(row.name);
        }
    }
    table_ = nullptr;
    module_.unload();
    // A handler the close left active would point into the module just unloaded.
    handlerId_ = 0;
}

// The match is exact, case included, and the first row with the name wins. Without a table the
// answer is null, which call() turns into an exception and callLoosely into an empty outcome.
void* Host::routine(const std::string& name) const {
    if (table_ == nullptr) return nullptr;
    for (int i = 0; i < table_->count; i++) {
        if (name == table_->entries[i].name) return reinterpret_cast<void*>(table_->entries[i].routine);
    }
    return nullptr;
}

int32_t Host::dispatch(EntryRequest& request) {
    int32_t result = module_.dispatch()(&request);
    // A failure kept while a service was being served is raised here, once the module has
    // returned, not in the middle of its code.
    rethrowFailure();
    return result;
}

// argA carries both the operand in and the result word out; the return value of the dispatch
// itself is dropped.
uint32_t Host::dispatchOp(uint32_t op, uint32_t argA, uint32_t argB) {
    EntryRequest request{};
    request.op = op;
    request.argA = argA;
    request.argB = argB;
    dispatch(request);
    return request.argA;
}

// Gives 0 when no block could be had. The block holds exactly the text's bytes without a
// terminator, and an empty text still gets a block of its own. Whoever asks for it must free it
// through kOpFreeHandle.
MemHandle Host::hostText(const std::string& text, uint16_t tag) {
    MemHandle handle = dispatchOp(kOpAllocHandle, static_cast<uint32_t>(text.size()), tag);
    if (handle == 0) return 0;
    auto* data = reinterpret_cast<char*>(dispatchOp(kOpHandlePtr, handle));
    if (data != nullptr && !text.empty()) std::memcpy(data, text.data(), text.size());
    return handle;
}

// The length is the caller's word, not read from the block, so it must not exceed what the block
// holds. Zero bytes within it are kept.
std::string Host::handleText(MemHandle handle, uint32_t length) {
    auto* data = reinterpret_cast<const char*>(dispatchOp(kOpHandlePtr, handle));
    return data == nullptr ? std::string() : std::string(data, length);
}

uint16_t Host::handleTag(MemHandle handle) {
    auto* data = reinterpret_cast<const uint8_t*>(dispatchOp(kOpHandlePtr, handle));
    if (data == nullptr) return 0;
    uint16_t tag;
    // The tag opens the header that lies kBlockHeaderBytes before the data. Copying it avoids
    // relying on the alignment of that address.
    std::memcpy(&tag, data - kBlockHeaderBytes, sizeof tag);
    return tag;
}

int Host::blocksTagged(uint16_t tag) {
    int found = 0;
    // The slot's index is itself the handle, so it can go straight to handleTag. With a capacity
    // of 4 this looks at slots 1, 2 and 3.
    for (uint32_t i = 1; i < handleTable_->capacity; i++) {
        if (handleTable_->slots[i] != 0 && handleTag(i) == tag) found++;
    }
    return found;
}

// Reads the table directly and dispatches nothing, unlike blocksTagged, so counting makes no
// request to the module.
int Host::usedSlots() const {
    int used = 0;
    for (uint32_t i = 1; i < handleTable_->capacity; i++) used += handleTable_->slots[i] != 0;
    return used;
}

// ---------------------------------------------------------------------------------------
// Calls by name.

void Host::fillValue(HostValue& out, const Value& value, uint16_t textTag) {
    // Clearing first leaves the fields that a kind doesn't use at zero. For a text, the block
    // allocated below belongs to the caller, and invoke frees it after the call.
    out = HostValue{};
    switch (value.kind) {
    case Value::kText:
        out.type = 'C';
        out.length = static_cast<uint32_t>(value.text.size());
        out.handle = hostText(value.text, textTag);
        break;
    case Value::kNumber:
        out.type = 'N';
        out.width = 10;
        out.real = value.number;
        break;
    case Value::kInteger:
        out.type = 'I';
        out.width = 10;
        out.integer = value.integer;
        break;
    case Value::kLogical:
        out.type = 'L';
        // A logical has no field of its own: it travels as a length of 1 or 0, and valueOf reads
        // it back from there.
        out.length = value.logical ? 1 : 0;
        break;
    case Value::kDate:
        // The library takes no dates: it sees the type letter and nothing it could read.
        out.type = 'D';
        out.width = 8;
        break;
    }
}

// Only reads: the block behind a text stays allocated. Types not listed, 'D' among them, come back
// as a default Value.
Value Host::valueOf(const HostValue& in) {
    switch (in.type) {
    case 'C':
    case 'H': return Value::Text(handleText(in.handle, in.length));
    case 'N': return Value::Number(in.real);
    case 'I': return Value::Integer(in.integer);
    case 'L': return Value::Logical(in.length != 0);
    default: return Value{};
    }
}

Outcome Host::call(const std::string& name, const std::vector<Arg>& args) {
    void* target = routine(name);
    if (target == nullptr) throw std::runtime_error("no function " + name);
    if (args.size() > static_cast<size_t>(kParamBlockMaxSlots)) throw std::runtime_error("too many");
    return invoke(target, args, static_cast<int16_t>(args.size()));
}

// The forgiving form of call(): an unknown name gives an empty outcome and surplus arguments are
// cut off. The count is passed on as given, even if it disagrees with the arguments, so two
// arguments can go out with a count of 5.
Outcome Host::callLoosely(const std::string& name, std::vector<Arg> args, int16_t count) {
    void* target = routine(name);
    if (target == nullptr) return Outcome{};
    if (args.size() > static_cast<size_t>(kParamBlockMaxSlots)) args.resize(kParamBlockMaxSlots);
    return invoke(target, args, count);
}

Outcome Host::invoke(void* target, const std::vector<Arg>& args, int16_t count) {
    Outcome outcome;
    EntryRequest request{};
    request.op = kOpCallFunction;
    request.routine = Word(target);
    auto* params = reinterpret_cast<ParamBlock*>(request.area);
    params->count = count;
    // The host keeps its own copy of each value beside the slot, so reading and freeing after the
    // call use the original handle whatever the module wrote into the block.
    std::vector<HostValue> byValue(args.size());
    for (size_t i = 0; i < args.size(); i++) {
        const Arg& arg = args[i];
        if (arg.byReference) {
            HostLocator locator{};
            locator.type = 'R';
            // The name is entered if it's new, so a reference to a variable that doesn't exist yet
            // still carries a valid index.
            int32_t index = nameIndex(arg.variable, true);
            std::memcpy(locator.opaque, &index, sizeof index);
            // An explicit row always means two subscripts: row 3, column 0 goes out as 2
            // subscripts. With row 0 a one-dimensional array gives 1 and a plain variable 0.
            locator.subscriptCount = static_cast<int16_t>(
                arg.row != 0 ? 2 : variables_[NameUpper(arg.variable)].dimensions);
            locator.subscript1 = arg.row;
            locator.subscript2 = arg.column;
            std::memcpy(params->slots[i], &locator, sizeof locator);
        } else {
            fillValue(byValue[i], arg.value, kHostTag);
            // Lets the stated length differ from the real size of the block; such a text isn't
            // read back after the call.
            if (arg.lengthOverride >= 0) byValue[i].length = static_cast<uint32_t>(arg.lengthOverride);
            std::memcpy(params->slots[i], &byValue[i], sizeof(HostValue));
        }
    }

    // The module may ask for a service that leads to another call. Each level records into its own
    // outcome, and the pointer to this local one must be gone before the function returns.
    Outcome* outer = current_;
    current_ = &outcome;
    outcome.dispatchResult = module_.dispatch()(&request);
    current_ = outer;
    // Taken out now and rethrown at the end: the dispatches below raise a pending failure
    // themselves, which would skip the remaining frees.
    std::exception_ptr failure = takeFailure();

    // The host keeps the texts of value parameters and frees them after the call, also
    // when serving it failed.
    paramTextsAfter_.assign(args.size(), std::string());
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i].byReference || byValue[i].type != 'C') continue;
        if (args[i].lengthOverride < 0) paramTextsAfter_[i] = handleText(byValue[i].handle, byValue[i].length);
        // The hook runs while the block is still live, as the next line frees it.
        if (onParamText) onParamText(i, byValue[i].handle);
        dispatchOp(kOpFreeHandle, byValue[i].handle);
    }
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

// ---------------------------------------------------------------------------------------
// Events.

int32_t Host::event(uint16_t kind, uint32_t keyCode, uint32_t modifiers, uint32_t argA) {
    HostEvent record{};
    record.kind = kind;
    record.time = now;
    record.keyCode = keyCode;
    record.modifiers = modifiers;
    lastEventOutcome = Outcome{};
    // Without a handler the event goes straight to the host: it is recorded unchanged, a key joins
    // keysToHost if the log is kept, and the result is 0.
    if (handlerId_ == 0) {
        lastEvent = record;
        lastEventArgA = argA;
        if (kind == kEventKey && options_.keepLog) keysToHost.push_back({keyCode, modifiers});
        return 0;
    }
    EntryRequest request{};
    request.op = kOpCallEvent;
    request.routine = handlerRoutine_;
    request.argA = argA;
    std::memcpy(request.area, &record, sizeof record);

    Outcome* outer = current_;
    current_ = &lastEventOutcome;
    // The event goes through the dispatch entry stored with the handler, not through module_.
    lastEventOutcome.dispatchResult = reinterpret_cast<DispatchEntry>(handlerDispatch_)(&request);
    current_ = outer;
    rethrowFailure();

    // The handler may alter the record in place, so the copy in the request is what counts from
    // here on.
    std::memcpy(&lastEvent, request.area, sizeof lastEvent);
    lastEventArgA = request.argA;
    auto result = static_cast<int32_t>(request.argA);
    // A result of 0 lets the key through to the host, in the form the handler left it: if 97 was
    // changed to 65, then 65 is logged. Any other result keeps it from the host.
    if (kind == kEventKey && result == 0 && options_.keepLog) {
        keysToHost.push_back({lastEvent.keyCode, lastEvent.modifiers});
    }
    return result;
}

int32_t Host::key(uint32_t keyCode, uint32_t modifiers) { return event(kEventKey, keyCode, modifiers); }

int32_t Host::idle() { return event(kEventIdle, 0, 0); }

void Host::type(const std::string& text) {
    // The unsigned type keeps bytes above 127 positive: 0xE9 is sent as 233 and not sign-extended
    // to a huge key code.
    for (unsigned char c : text) key(c);
}

void Host::advance(double seconds) {
    // The clock runs at 900 units a second and the fraction is dropped: 0.5 seconds adds 450,
    // while 0.001 gives 0.9 and moves nothing. The argument must not be negative.
    double units = seconds * 900.0;
    now += static_cast<uint64_t>(units);
}

// ---------------------------------------------------------------------------------------
// Models the tests set up.

int32_t Host::nameIndex(const std::string& name, bool create) {
    // Names compare without regard to case. An index stays valid once given, since entries are
    // only appended here and releaseVar leaves them alone.
    std::string upper = NameUpper(name);
    for (size_t i = 0; i < names_.size(); i++) {
        if (names_[i] == upper) return static_cast<int32_t>(i);
    }
    if (!create) return -1;
    names_.push_back(upper);
    return static_cast<int32_t>(names_.size() - 1);
}

// Starts from a fresh Variable, so an array of the same name is replaced along with its shape and
// elements.
void Host::setVar(const std::string& name, Value value) {
    nameIndex(name, true);
    Variable& v = variables_[NameUpper(name)];
    v = Variable{};
    v.exists = true;
    v.value = std::move(value);
}

void Host::setArray(const std::string& name, int rows, int columns, std::vector<Value> values) {
    nameIndex(name, true);
    Variable& v = variables_[NameUpper(name)];
    v = Variable{};
    v.exists = true;
    v.dimensions = 2;
    v.rows = rows;
    v.columns = columns;
    // Values run row by row. Missing ones become false and surplus ones are cut: a 2 by 3 array
    // given 4 values gets two false elements at its end.
    values.resize(static_cast<size_t>(rows * columns), Value::Logical(false));
    v.elements = std::move(values);
}

void Host::setArray1(const std::string& name, std::vector<Value> values) {
    nameIndex(name, true);
    Variable& v = variables_[NameUpper(name)];
    v = Variable{};
    v.exists = true;
    v.dimensions = 1;
    v.rows = static_cast<int>(values.size());
    // Columns of 0 mark the one-dimensional form; elementIndex counts it as one column.
    v.columns = 0;
    v.elements = std::move(values);
}

void Host::releaseVar(const std::string& name) { variables_.erase(NameUpper(name)); }

// An entry whose exists flag is off counts as absent, as a missing one does. Array elements are
// read through element() instead.
std::optional<Value> Host::var(const std::string& name) const {
    auto found = variables_.find(NameUpper(name));
    if (found == variables_.end() || !found->second.exists) return std::nullopt;
    return found->second.value;
}

void Host::set(const std::string& setting, bool on) { settings_[NameUpper(setting)] = on; }

// A setting that was never set reads as off.
bool Host::setting(const std::string& setting) const {
    auto found = settings_.find(NameUpper(setting));
    return found != settings_.end() && found->second;
}

Host::Shape Host::shape(const std::string& name) const {
    auto found = variables_.find(NameUpper(name));
    if (found == variables_.end() || !found->second.exists) return {};
    const Variable& v = found->second;
    return {v.dimensions, v.rows, v.columns};
}

// Turns subscripts that start at 1 into a position that starts at 0. With 3 columns, row 2 and
// column 3 give 1 * 3 + 2 = 5. A column of 0 is accepted for one dimension alone, where it means
// 1. On an error the index is left untouched.
uint32_t Host::elementIndex(const Variable* v, int row, int column, size_t& index) {
    if (v == nullptr || !v->exists) return kHostErrorNoVariable;
    if (v->dimensions == 0) return kHostErrorNotArray;
    int columns = v->dimensions == 1 ? 1 : v->columns;
    if (v->dimensions == 1 && column == 0) column = 1;
    if (row < 1 || column < 1 || row > v->rows || column > columns) return kHostErrorSubscript;
    index = static_cast<size_t>((row - 1) * columns + (column - 1));
    return 0;
}

uint32_t Host::element(const std::string& name, int row, int column, Value& out) const {
    auto found = variables_.find(NameUpper(name));
    const Variable* v = found == variables_.end() ? nullptr : &found->second;
    size_t index = 0;
    uint32_t error = elementIndex(v, row, column, index);
    // The caller's value is overwritten on success alone; otherwise the error code is the whole
    // answer.
    if (error == 0) out = v->elements[index];
    return error;
}

// Replaces an element that already exists; it neither creates the array nor enlarges it.
uint32_t Host::setElement(const std::string& name, int row, int column, Value value) {
    auto found = variables_.find(NameUpper(name));
    Variable* v = found == variables_.end() ? nullptr : &found->second;
    size_t index = 0;
    uint32_t error = elementIndex(v, row, column, index);
    if (error == 0) v->elements[index] = std::move(value);
    return error;
}

void Host::setExpression(const std::string& expression, Value value) {
    // The expression's exact text is the key, so case and spacing count here, unlike in variable
    // names.
    expressions_[expression] = std::move(value);
}

void Host::useTable(std::vector<std::string> keys) {
    keyList_.use(std::move(keys));
    // The work area points at the host's own key list, so a later call changes the list in place.
    area_ = &keyList_;
}

uint32_t Host::openWindow(const std::string& title, int width, int height) {
    Window w;
    w.handle = nextWindow_++;
    w.title = title;
    w.width = width;
    w.height = height;
    w.grid.assign(static_cast<size_t>(height), std::string(static_cast<size_t>(width), ' '));
    windows_[w.handle] = w;
    // A new window becomes the current one, which setCursor then acts on.
    currentWindow_ = w.handle;
    return w.handle;
}

void Host::closeWindow(uint32_t handle) {
    windows_.erase(handle);
    if (currentWindow_ == handle) currentWindow_ = 1;
}

Window& Host::window(uint32_t handle) {
    auto found = windows_.find(handle);
    if (found == windows_.end()) {
        // An unknown handle gets a shared stand-by window marked as removed. It is reset on each
        // such lookup, so nothing written to it lasts.
        nowhere_ = Window{};
        nowhere_.removed = true;
        return nowhere_;
    }
    return found->second;
}

// Includes windows already marked as removed, which openLibraryWindow passes over. The pointers
// lead into windows_ and end with closeWindow.
std::vector<Window*> Host::libraryWindows() {
    std::vector<Window*> found;
    for (auto& [handle, w] : windows_) {
        if (w.library) found.push_back(&w);
    }
    return found;
}

Window* Host::openLibraryWindow() {
    for (auto& [handle, w] : windows_) {
        if (w.library && !w.removed) return &w;
    }
    return nullptr;
}

void Host::setCursor(int row, int column) {
    // If the current window is unknown, the position lands in the stand-by window and is lost. The
    // range isn't checked.
    Window& w = window(currentWindow_);
    w.row = row;
    w.column = column;
}

int Host::count(uint32_t service) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const LoggedService& s) { return s.service == service; }));
}

// The pointers lead into the log itself, so use them before it changes.
std::vector<const LoggedService*> Host::calls(uint32_t service) const {
    std::vector<const LoggedService*> found;
    for (const LoggedService& s : log) {
        if (s.service == service) found.push_back(&s);
    }
    return found;
}

}  // namespace vhost
