// The 22 services of the emulated host, served on its models.
#include "emulated_host.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace vhost {

namespace {

// Host error numbers the models give (the library passes them on unchanged).
constexpr uint32_t kErrorNoMemory = 43;        // insufficient memory
constexpr int32_t kErrorSyntax = -10;          // HostEvaluate: syntax error

template <typename T>
T* At(uint32_t address) {
    return reinterpret_cast<T*>(address);
}

// A null address becomes the visible text "(null)", which a log entry or a fault match can tell
// from an empty string. The copy stops after `limit` characters even when no terminator has been
// met.
std::string CText(uint32_t address, size_t limit = 4096) {
    const char* text = At<const char>(address);
    if (text == nullptr) return "(null)";
    return std::string(text, strnlen(text, limit));
}

// Takes out blanks and raises the case, inside quotes too, so that serveEvaluate compares one
// spelling: set( 'near' ) becomes SET('NEAR'). Tabs stay in.
std::string Squeeze(const std::string& expression) {
    std::string out;
    for (char c : expression) {
        if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Compiles only where a pointer fits in 32 bits, which the request words take for granted.
uint32_t Word(const void* address) { return reinterpret_cast<uint32_t>(address); }

// The name index lies in the locator's opaque bytes, where kHostFindVariable put it; memcpy reads
// it whatever their alignment.
int32_t IndexIn(const HostLocator* locator) {
    int32_t index;
    std::memcpy(&index, locator->opaque, sizeof index);
    return index;
}

}  // namespace

// Gives the one text a request is about, for the log, the fault match and several of the services.
// It has to run before a service answers, because argA is often both the input and the result.
std::string Host::decodeText(const ServiceRequest& r) {
    switch (r.service) {
    case kHostLoadVariable: {
        const auto* locator = At<const HostLocator>(r.argA);
        int32_t index = IndexIn(locator);
        std::string name = index >= 0 && static_cast<size_t>(index) < names_.size()
                               ? names_[static_cast<size_t>(index)] : "?";
        // Both subscripts 0 mean the bare name; element (2,3) of ARR reads "ARR(2,3)".
        if (locator->subscript1 == 0 && locator->subscript2 == 0) return name;
        return name + "(" + std::to_string(locator->subscript1) + "," +
               std::to_string(locator->subscript2) + ")";
    }
    case kHostFindVariable:
    case kHostArrayLength: {
        auto index = static_cast<int32_t>(r.argA);
        return index >= 0 && static_cast<size_t>(index) < names_.size()
                   ? names_[static_cast<size_t>(index)] : "?";
    }
    case kHostWriteText:
    case kHostEvaluate:
    case kHostMessageBox: return CText(r.argB);
    case kHostRaiseUserError:
    case kHostNameIndex: return CText(r.argA);
    case kHostSeek: {
        const auto* key = At<const HostValue>(r.argA);
        return handleText(key->handle, key->length);
    }
    default: return "";
    }
}

// Looks for a fault to play in place of the service. The first fault that fires ends the search,
// so faults after it do not count this request; one that matches without firing counts it and lets
// the search go on.
bool Host::faultApplies(ServiceRequest& request, const std::string& text) {
    for (Fault& fault : faults) {
        if (fault.service != request.service) continue;
        if (!fault.match.empty() && fault.match != text) continue;
        // Counted before nth is compared: with nth 3 the first two matches are served normally,
        // the third fires and the fourth is served again. With nth 0 each match fires.
        fault.seen++;
        if (fault.nth != 0 && fault.seen != fault.nth) continue;
        // Only the answer word is set. The service itself is skipped, so a value or buffer the
        // request points to stays unwritten.
        if (fault.action == Fault::kReturn) {
            request.argA = fault.value;
        } else {
            // The host raised an error of its own while serving: it records it and
            // hands the request back marked as an error service.
            request.argA = fault.value;
            request.service = kHostRaiseError;
            serveError(request);
        }
        return true;
    }
    return false;
}

void Host::serveError(ServiceRequest& request) {
    Outcome scratch;
    // An error raised while no outcome is being gathered goes to a scratch one, and so still
    // reaches `errors`.
    Outcome& outcome = current_ != nullptr ? *current_ : scratch;
    outcome.raised = true;
    if (request.service == kHostRaiseUserError) {
        outcome.userError = true;
        outcome.errorMessage = CText(request.argA);
    } else {
        outcome.errorNumber = request.argA;
    }
    // A copy: it also holds what the running outcome had gathered before the error, and later
    // changes to that outcome do not show in it.
    errors.push_back(outcome);
}

// The entry the library reaches through its service pool. No exception leaves it: the first one is
// stored for rethrowFailure and the library sees an ordinary host error instead.
void Host::serve(ServiceRequest& request) {
    try {
        serveRequest(request);
    } catch (...) {
        // Nothing here may allocate: the failure may be that memory ran out.
        if (!failure_) failure_ = std::current_exception();
        // The library's gate looks at the service number after the request; an error service there
        // makes it end the activation.
        request.service = kHostRaiseError;
        request.argA = kErrorNoMemory;
    }
}

void Host::rethrowFailure() {
    if (std::exception_ptr failure = takeFailure()) std::rethrow_exception(failure);
}

// Serves one request in a fixed order: decode the text, log, run the hook, try the faults, then
// the model. A hook therefore runs even for a request that a fault then answers.
void Host::serveRequest(ServiceRequest& request) {
    std::string text = decodeText(request);
    if (options_.keepLog) {
        // Logged before the hook and the service, while the words are still those the library
        // sent.
        log.push_back({request.service, request.argA, request.argB, request.argC, request.argD, request.extra, text});
        if (onLogged) onLogged(request, log.back());
    }
    if (onService) {
        // The hook may call DispatchAPI again; it does not see its own nested services.
        auto hook = std::move(onService);
        // A moved-from function is not sure to be empty, so it is cleared by hand.
        onService = nullptr;
        hook(request);
        // A hook that installed a successor while it ran is not put back over it.
        if (!onService) onService = std::move(hook);
    }
    if (faultApplies(request, text)) return;

    // Results go back in argA. Services without a result leave that word as it came.
    switch (request.service) {
    case kHostPutChar:
        if (request.argA == kBellChar) bells++;
        break;
    case kHostReturn: serveReturn(At<const HostValue>(request.argA)); break;
    case kHostRecordPosition: request.argA = static_cast<uint32_t>(area_->recno()); break;
    // The record number is in argB; argA names the work area, which this model does not look at.
    case kHostGoToRecord: area_->go(static_cast<int>(request.argB)); break;
    case kHostLoadVariable:
        request.argA = serveLoadVariable(At<const HostLocator>(request.argA), At<HostValue>(request.argB));
        break;
    case kHostOpenWindow: request.argA = serveOpenWindow(request); break;
    case kHostWindowState: {
        Window& w = window(request.argA);
        if (request.argB == kWindowShow) w.visible = true;
        // A removed window is hidden and marked, not erased here, so its contents can still be
        // examined.
        if (request.argB == kWindowRemove) {
            w.visible = false;
            w.removed = true;
        }
        break;
    }
    // The position is taken unchecked, even off the window; writeText does the bounds checks.
    case kHostSetCursor: {
        const auto* position = At<const CursorPosition>(request.argB);
        Window& w = window(request.argA);
        w.column = position->column;
        w.row = position->row;
        break;
    }
    case kHostCurrentWindow: request.argA = currentWindow_; break;
    case kHostWindowTitle: {
        char* buffer = At<char>(request.argB);
        const std::string& title = window(request.argA).title;
        if (options_.terminateTitles) {
            // One byte is kept for the terminator, so a title longer than the buffer is cut.
            size_t n = std::min(title.size(), static_cast<size_t>(kWindowTitleBytes - 1));
            std::memcpy(buffer, title.data(), n);
            buffer[n] = '\0';
        } else {
            // A careless host: all 80 bytes written, the title repeated, no terminator.
            for (int i = 0; i < kWindowTitleBytes; i++) {
                // The title "AB" fills the buffer with ABABAB and so on. The 'x' for an empty
                // title also avoids a remainder by zero.
                buffer[i] = title.empty() ? 'x' : title[static_cast<size_t>(i) % title.size()];
            }
        }
        break;
    }
    case kHostClearArea: {
        const auto* area = At<const ClearRect>(request.extra);
        clearArea(window(request.argA), area->left, area->top, area->right, area->bottom);
        break;
    }
    case kHostWriteText: writeText(window(request.argA), text); break;
    case kHostEvaluate:
        request.argA = serveEvaluate(At<HostValue>(request.argA), CText(request.argB));
        break;
    case kHostActivateHandler:
        // The routine must be saved before argA is overwritten with the new id. A second
        // activation replaces the current handler, but the earlier id stays registered until it is
        // deactivated.
        handlerRoutine_ = request.argA;
        handlerDispatch_ = request.argC;
        handlerId_ = nextHandlerId_++;
        registeredHandlers_.insert(handlerId_);
        request.argA = handlerId_;
        break;
    case kHostDeactivateHandler:
        if (options_.keepLog) deactivatedIds.push_back(request.argA);
        // Only the current handler's id switches it off; deactivating an older id leaves the
        // current one running. 0 stands for no handler.
        if (request.argA != 0 && request.argA == handlerId_) handlerId_ = 0;
        registeredHandlers_.erase(request.argA);
        break;
    case kHostMessageBox: {
        const auto* buttons = At<const MessageButtons>(request.extra);
        MessageBox box{text, {}, request.argA, request.argC, request.argD};
        for (const char* b : {buttons->first, buttons->second, buttons->third}) {
            // A null button is recorded as "", so a box lists three buttons and their positions
            // are kept.
            box.buttons.push_back(b == nullptr ? "" : b);
        }
        boxes.push_back(box);
        request.argA = 1;
        break;
    }
    case kHostRaiseError:
    // The service number is left as it is, because the gate recognises the error by it.
    case kHostRaiseUserError: serveError(request); break;
    // The key as read on arrival: a nested call of the hook may have released its block.
    case kHostSeek: request.argA = serveSeek(text); break;
    case kHostArrayLength: {
        auto index = static_cast<int32_t>(request.argA);
        // argA brings the index and takes the answer, so the index is read first. Each early break
        // then answers 0, for an unknown name as for a variable that does not exist.
        request.argA = 0;
        if (index < 0 || static_cast<size_t>(index) >= names_.size()) break;
        auto found = variables_.find(names_[static_cast<size_t>(index)]);
        if (found == variables_.end() || !found->second.exists) break;
        request.argA = static_cast<uint32_t>(request.argB == 1 ? found->second.rows : found->second.columns);
        break;
    }
    case kHostFindVariable: {
        auto index = static_cast<int32_t>(request.argA);
        auto* locator = At<HostLocator>(request.argC);
        // Not found until proved otherwise; on the early breaks the caller's locator is left
        // untouched.
        request.argA = 0;
        if (index < 0 || static_cast<size_t>(index) >= names_.size()) break;
        auto found = variables_.find(names_[static_cast<size_t>(index)]);
        if (found == variables_.end() || !found->second.exists) break;
        *locator = HostLocator{};
        locator->type = 'R';
        std::memcpy(locator->opaque, &index, sizeof index);
        locator->subscriptCount = static_cast<int16_t>(found->second.dimensions);
        // The options decide what stands in the subscripts. A caller that loads through the
        // locator without setting them gets that element, or a subscript error from a plain
        // variable.
        locator->subscript1 = options_.findLeavesSubscripts[0];
        locator->subscript2 = options_.findLeavesSubscripts[1];
        request.argA = 1;
        break;
    }
    case kHostNameIndex: request.argA = static_cast<uint32_t>(nameIndex(text, false)); break;
    default: request.argA = 0; break;
    }
}

// Gives 0 or a positive error number, and raises nothing itself. A text arrives in a handle block
// that the library must free, as ReleaseLoadedText does.
uint32_t Host::serveLoadVariable(const HostLocator* locator, HostValue* value) {
    int32_t index = IndexIn(locator);
    if (index < 0 || static_cast<size_t>(index) >= names_.size()) return kHostErrorNoVariable;
    auto found = variables_.find(names_[static_cast<size_t>(index)]);
    if (found == variables_.end() || !found->second.exists) return kHostErrorNoVariable;
    const Variable& v = found->second;
    int row = locator->subscript1, column = locator->subscript2;
    if (v.dimensions == 0) {
        // A plain variable has no elements, so a subscript on it is an error.
        if (row != 0 || column != 0) return kHostErrorSubscript;
        fillValue(*value, v.value, kCopyTag);
    } else {
        // The array's name alone stands for its first element.
        if (row == 0) row = 1;
        if (column == 0) column = 1;
        // A one-dimensional array counts as one column: element 3 comes as row 3, column 0, which
        // becomes column 1 and index 2.
        int columns = v.dimensions == 1 ? 1 : v.columns;
        if (row < 1 || column < 1 || row > v.rows || column > columns) return kHostErrorSubscript;
        // Elements lie row by row: with 3 columns, (2,3) is at (2-1)*3 + 2 = 5.
        fillValue(*value, v.elements[static_cast<size_t>((row - 1) * columns + (column - 1))], kCopyTag);
    }
    // A text without a handle means that its block could not be allocated.
    if (value->type == 'C' && value->handle == 0) return kErrorNoMemory;
    return 0;
}

// Tries the prepared expressions first, by their exact spelling, then the evaluator, then the
// built-in forms. Once an evaluator is installed, the built-in forms are not reached.
uint32_t Host::serveEvaluate(HostValue* value, const std::string& expression) {
    Value result;
    auto given = expressions_.find(expression);
    std::string squeezed = Squeeze(expression);
    const Window& output = window(currentWindow_);
    if (given != expressions_.end()) {
        result = given->second;
    } else if (evaluator) {
        // A status other than 0 goes back unchanged and `value` is not filled.
        int32_t status = evaluator(expression, result);
        if (status != 0) return static_cast<uint32_t>(status);
    } else if (squeezed.rfind("SET('", 0) == 0 && squeezed.size() > 7) {
        // Five characters stand before the name and two after it: SET('NEAR') has 11, so 4 are
        // taken from position 5. The size check above keeps the count from going below 1.
        std::string setting = squeezed.substr(5, squeezed.size() - 7);
        auto on = settings_.find(setting);
        if (on == settings_.end()) return static_cast<uint32_t>(kErrorSyntax);
        result = Value::Text(on->second ? "ON" : "OFF");
    } else if (squeezed == "_DBLCLICK") {
        result = Value::Number(dblclick);
    } else if (squeezed == "ROW()") {
        result = Value::Number(output.row);
    } else if (squeezed == "COL()") {
        result = Value::Number(output.column);
    } else if (squeezed == "WCOL()") {
        result = Value::Number(output.width);
    } else {
        return static_cast<uint32_t>(kErrorSyntax);
    }
    fillValue(*value, result, kCopyTag);
    // Evaluation reports failure as a negative number, here -43, unlike loading, which gives 43.
    // The library takes a result of 0 or more as success.
    if (value->type == 'C' && value->handle == 0) return static_cast<uint32_t>(-static_cast<int32_t>(kErrorNoMemory));
    return 0;
}

// NEAR and EXACT are read at each seek, so a change of setting counts from the next one.
uint32_t Host::serveSeek(const std::string& sought) {
    return area_->seek(sought, setting("NEAR"), setting("EXACT")) ? 1 : 0;
}

// Opens the window hidden; kHostWindowState shows it later. The current window does not change
// here.
uint32_t Host::serveOpenWindow(const ServiceRequest& request) {
    const auto* rect = At<const WindowRect>(request.argA);
    const auto* border = At<const WindowBorder>(request.extra);
    Window w;
    w.handle = nextWindow_++;
    w.left = rect->left;
    w.top = rect->top;
    w.right = rect->right;
    w.bottom = rect->bottom;
    // The edges take one column and one row on each side: left 0 and right 41 leave a width of 40.
    // The width may fall to 0, but at least one row remains.
    w.width = std::max(0, rect->right - rect->left - 1);
    w.height = std::max(1, rect->bottom - rect->top - 1);
    w.visible = false;
    w.library = true;
    w.options = request.argB;
    w.optionC = request.argC;
    w.optionD = request.argD;
    if (border != nullptr && border->border != nullptr) w.border = CText(Word(border->border), 64);
    // The grid must match width and height; writeText and clearArea take their bounds from it.
    w.grid.assign(static_cast<size_t>(w.height), std::string(static_cast<size_t>(w.width), ' '));
    windows_[w.handle] = w;
    return w.handle;
}

void Host::serveReturn(const HostValue* value) {
    Outcome scratch;
    Outcome& outcome = current_ != nullptr ? *current_ : scratch;
    outcome.returned = true;
    outcome.resultType = value->type;
    outcome.resultLength = value->length;
    // Read before the block is freed below.
    outcome.result = valueOf(*value);
    // A text result is the host's from now on: it frees the block when done.
    if (value->type == 'H') {
        // One byte past the stated length should be the terminator: for "AB" the length is 2 and
        // three bytes are read.
        std::string withTerminator = handleText(value->handle, value->length + 1);
        outcome.resultTerminated = !withTerminator.empty() && withTerminator.back() == '\0';
        // Goes back into the library as a nested call while it waits for this request, and comes
        // last because the handle is dead afterwards.
        dispatchOp(kOpFreeHandle, value->handle);
    }
}

// Characters outside the grid are dropped but still move the cursor, and nothing wraps. In a
// 40-column window, "ABCD" from column 38 leaves A and B and puts the cursor at 42.
void Host::writeText(Window& w, const std::string& text) {
    for (char c : text) {
        if (w.row >= 0 && w.row < static_cast<int>(w.grid.size()) && w.column >= 0 &&
            w.column < static_cast<int>(w.grid[static_cast<size_t>(w.row)].size())) {
            w.grid[static_cast<size_t>(w.row)][static_cast<size_t>(w.column)] = c;
        }
        if (w.column < INT_MAX) w.column++;  // a cursor set far off the window stays there
    }
}

// Both corners belong to the area, which is clipped to the grid. Corners in the wrong order clear
// nothing, and the cursor stays where it is.
void Host::clearArea(Window& w, int left, int top, int right, int bottom) {
    for (int r = std::max(0, top); r <= bottom && r < static_cast<int>(w.grid.size()); r++) {
        std::string& line = w.grid[static_cast<size_t>(r)];
        for (int c = std::max(0, left); c <= right && c < static_cast<int>(line.size()); c++) {
            line[static_cast<size_t>(c)] = ' ';
        }
    }
}

}  // namespace vhost
