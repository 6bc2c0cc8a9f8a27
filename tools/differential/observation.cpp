// Recording a session: the action driver runs it, and after each action the host's log
// and state are written down as lines and the host's logs emptied.
#include "observation.h"

#include "allowed_differences.h"
#include "input_choices.h"
#include "session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace differential {

namespace {

using vhost::Host;
using vhost::Outcome;
using vhost::Value;

// Leaves out the quote and backslash that Escaped() uses itself, so \x41 in a line stands for a
// byte and not for a text that spelled it out.
bool Plain(unsigned char c) { return c >= 32 && c < 127 && c != '\\' && c != '\''; }

// The text in quotes, every byte outside printable ASCII (and the quote and backslash)
// as \xHH. Most texts (the windows' rows) are plain: they are copied as they are.
std::string Escaped(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    if (std::all_of(text.begin(), text.end(), [](char c) { return Plain(static_cast<unsigned char>(c)); })) {
        return "'" + text + "'";
    }
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    // Taken as unsigned char, so a byte above 127 still gives indexes from 0 to 15: 0x9C becomes
    // \x9C. A line feed becomes \x0A and cannot break the line in two.
    for (unsigned char c : text) {
        if (Plain(c)) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out += '\'';
    return out;
}

std::string Number(double number) {
    char text[40];
    // Seventeen significant digits tell any two different finite doubles apart, down to the last
    // bit: 0.1 is written 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// The leading letter keeps kinds apart when their texts agree: the text 1 is C'1', the number N1,
// the integer I1.
std::string Shown(const Value& v) {
    switch (v.kind) {
    case Value::kText: return "C" + Escaped(v.text);
    case Value::kNumber: return "N" + Number(v.number);
    case Value::kInteger: return "I" + std::to_string(v.integer);
    case Value::kLogical: return v.logical ? "L.T." : "L.F.";
    case Value::kDate: return "D" + v.text;
    }
    return "?";
}

// Which words of a service's request are addresses: bit 0 argA ... bit 3 argD, bit 4 extra.
constexpr unsigned kA = 1, kB = 2, kC = 4, kExtra = 16;

// An unlisted service has all its words printed as numbers. One that passes an address must be
// listed, or the address itself would be compared and could differ between sessions that behave
// alike.
unsigned AddressWords(uint32_t service) {
    switch (service) {
    case kHostReturn: return kA;
    case kHostLoadVariable: return kA | kB;
    case kHostOpenWindow: return kA | kExtra;
    case kHostSetCursor: return kB;
    case kHostWindowTitle: return kB;
    case kHostClearArea: return kExtra;
    case kHostWriteText: return kB;
    case kHostEvaluate: return kA | kB;
    case kHostActivateHandler: return kA | kC;
    case kHostMessageBox: return kB | kExtra;
    case kHostRaiseUserError: return kA;
    case kHostSeek: return kA;
    case kHostFindVariable: return kC;
    case kHostNameIndex: return kA;
    default: return 0;
    }
}

// Keeps null apart from a real address without showing which address: 4096 gives "@" as an address
// but "4096" as a plain word.
std::string Word(uint32_t word, bool address) {
    if (address) return word == 0 ? "0" : "@";
    return std::to_string(word);
}

std::string ServiceLine(const vhost::LoggedService& s) {
    unsigned addresses = AddressWords(s.service);
    return "service " + std::to_string(s.service) + " " + Word(s.argA, addresses & kA) + " " +
           Word(s.argB, addresses & kB) + " " + Word(s.argC, addresses & kC) + " " + Word(s.argD, false) + " " +
           Word(s.extra, addresses & kExtra) + " " + Escaped(s.text);
}

std::string ValueFields(const HostValue* v) {
    if (v == nullptr) return " value null";
    // The real is written as its bit pattern, so even 0.0 and -0.0 differ; 1.0 gives
    // 4607182418800017408. memcpy is the allowed way to read those bits as an integer.
    uint64_t realBits;
    std::memcpy(&realBits, &v->real, sizeof realBits);
    std::string fields = " value " + std::string(1, v->type) + " width " + std::to_string(v->width) + " length " +
                         std::to_string(v->length);
    if (v->type == 'I') fields += " integer " + std::to_string(v->integer);
    if (v->type == 'N') fields += " real " + std::to_string(realBits);
    if (v->type == 'C' || v->type == 'H') fields += " handle " + std::to_string(v->handle);
    return fields;
}

template <typename T>
const T* At(uint32_t address) {
    // Requests carry addresses as 32-bit words, so this reaches a record only if its whole address
    // fits in 32 bits. Zero becomes the null pointer, which the callers test for.
    return reinterpret_cast<const T*>(address);
}

// The fields of the records a request points to that the library fills; records the
// host fills, and texts the log decodes already, are left out.
std::string RecordFields(const ServiceRequest& r) {
    // Follows the request's pointers, so the records must still be in place; the onLogged hook
    // therefore calls this with the request at hand. A null pointer is written as null and not
    // followed. A service without a case adds nothing to its line.
    switch (r.service) {
    case kHostReturn:
    case kHostSeek: return ValueFields(At<HostValue>(r.argA));
    case kHostLoadVariable: {
        const auto* l = At<HostLocator>(r.argA);
        if (l == nullptr) return " locator null";
        std::string opaque;
        for (uint8_t byte : l->opaque) opaque += " " + std::to_string(byte);
        return " locator " + std::string(1, l->type) + opaque + " subscripts " + std::to_string(l->subscriptCount) +
               " " + std::to_string(l->subscript1) + " " + std::to_string(l->subscript2);
    }
    case kHostOpenWindow: {
        const auto* rect = At<WindowRect>(r.argA);
        const auto* border = At<WindowBorder>(r.extra);
        std::string fields = rect == nullptr ? " rect null" : " rect " + std::to_string(rect->left) + "," +
                             std::to_string(rect->top) + "," + std::to_string(rect->right) + "," + std::to_string(rect->bottom);
        return fields + (border == nullptr ? " border null" : " border " + std::to_string(border->zero));
    }
    case kHostSetCursor: {
        const auto* p = At<CursorPosition>(r.argB);
        if (p == nullptr) return " position null";
        return " position " + std::to_string(p->column) + "," + std::to_string(p->row) + "," + std::to_string(p->one);
    }
    case kHostClearArea: {
        const auto* c = At<ClearRect>(r.extra);
        if (c == nullptr) return " area null";
        return " area " + std::to_string(c->left) + "," + std::to_string(c->top) + "," + std::to_string(c->right) + "," +
               std::to_string(c->bottom) + "," + std::to_string(c->zero) + "," + std::to_string(c->one);
    }
    default: return "";
    }
}

std::string OutcomeLine(const Outcome& o, const Host& host) {
    // Raised and returned are tested separately, so a line may show either, both or neither. The
    // parameter texts are read from the host as it stands now, not from the outcome, so build the
    // line before anything else is called. With neither flag and one text AB it reads: outcome
    // dispatch 0 params 'AB'.
    std::string line = "outcome dispatch " + std::to_string(o.dispatchResult);
    if (o.raised) {
        line += o.userError ? " user error " + Escaped(o.errorMessage) : " error " + std::to_string(o.errorNumber);
    }
    if (o.returned) {
        line += " returned " + std::string(1, o.resultType) + " length " + std::to_string(o.resultLength) +
                (o.resultTerminated ? " terminated " : " ") + Shown(o.result);
    }
    line += " params";
    for (const std::string& text : host.paramTextsAfterCall()) line += " " + Escaped(text);
    return line;
}

// All windows go into one string with line breaks inside, so that flush() can compare the whole
// picture with the previous one at once. Windows marked removed are listed too, for as long as the
// host keeps them.
std::string WindowsText(const Host& host) {
    std::string text = "windows current " + std::to_string(host.currentWindow());
    for (const auto& [handle, w] : host.windows()) {
        text += "\nwindow " + std::to_string(w.handle) + " " + Escaped(w.title) + " rect " +
                std::to_string(w.left) + "," + std::to_string(w.top) + "," + std::to_string(w.right) + "," +
                std::to_string(w.bottom) + " size " + std::to_string(w.width) + "x" + std::to_string(w.height) +
                " at " + std::to_string(w.row) + "," + std::to_string(w.column) + (w.visible ? " visible" : "") +
                (w.removed ? " removed" : "") + (w.library ? " library" : "") + " options " +
                std::to_string(w.options) + "," + std::to_string(w.optionC) + "," + std::to_string(w.optionD) +
                " border " + Escaped(w.border);
        for (const std::string& row : w.grid) text += "\n| " + Escaped(row);
    }
    return text;
}

std::string TablesLine(Host& host) {
    std::string line = "handles hint " + std::to_string(host.handles()->hint) + " held";
    // Slot 0 is skipped here and in the registry below; empty slots are left out, so the index is
    // written with each entry.
    for (uint32_t i = 1; i < host.handles()->capacity; i++) {
        if (host.handles()->slots[i] != 0) line += " " + std::to_string(i) + ":" + std::to_string(host.handleTag(i));
    }
    const PointerRegistry* registry = host.registry();
    line += " registry " + std::to_string(registry->hint) + "," + std::to_string(registry->count);
    for (uint32_t i = 1; i < registry->capacity; i++) {
        uint32_t pointer;
        // Slot i lies 6 + 4 * i bytes into the registry: slot 1 at byte 10, slot 2 at 14. Those
        // offsets are not multiples of four, hence memcpy instead of reading through a uint32_t
        // pointer.
        std::memcpy(&pointer, reinterpret_cast<const uint8_t*>(registry) + 6 + 4 * i, sizeof pointer);
        if (pointer != 0) line += " " + std::to_string(i) + "=" + std::to_string(pointer);
    }
    return line;
}

std::string HostLine(Host& host) {
    // The handler's routine is an address, so only whether it is set is shown, as in Word().
    return "host handler " + std::to_string(host.handlerId()) + (host.handlerRoutine() != 0 ? " @" : " 0") +
           " registered " + std::to_string(host.handlersRegistered()) + " recno " + std::to_string(host.recno()) +
           " event " + std::to_string(host.lastEvent.kind) + "," + std::to_string(host.lastEvent.time) + "," +
           std::to_string(host.lastEvent.keyCode) + "," +
           std::to_string(host.lastEvent.modifiers) + " argA " + std::to_string(host.lastEventArgA) + " bells " +
           std::to_string(host.bells);
}

// Collects lines in current_ while an action runs, through hooks set on the driver and the host,
// and closes them into one ActionRecord at each flush(). The hooks and watch() capture this, so
// the recorder must stay alive and in place until the session is over. start() has to come first,
// as everything else uses host_.
class Recorder {
public:
    SessionWatch watch() {
        SessionWatch w;
        w.started = [this](Host& host, vhost::ActionDriver& driver) { start(host, driver); };
        w.stepped = [this] { flush(); };
        w.finishing = [this] { end(); };
        w.finished = [this] { flush(); };
        return w;
    }

    SessionRecord record;

private:
    void start(Host& host, vhost::ActionDriver& driver) {
        host_ = &host;
        driver.onOutcome = [this](const Outcome& o) { current_.lines.push_back(OutcomeLine(o, *host_)); };
        driver.onOperation = [this](uint32_t op, uint32_t argA) {
            bool address = op == kOpHandlePtr || op == kOpTable;
            current_.lines.push_back("operation " + std::to_string(op) + " gave " + Word(argA, address));
        };
        driver.onViolation = [this](const std::string& what) { current_.lines.push_back("violation " + what); };
        host.onLogged = [this](const ServiceRequest& request, const vhost::LoggedService& logged) {
            current_.lines.push_back(ServiceLine(logged) + RecordFields(request));
        };
        // Gives the state before the first action a record of its own, so record[0] is the
        // starting point and not an action.
        flush();
    }

    // The status functions with every fault of the host's held back, as the balance then
    // holds them back.
    void end() {
        host_->faults.clear();
        // onLogged stays set, so services requested by the two status calls are still written.
        host_->onService = nullptr;
        for (const char* status : {"VELAFOUND", "VELASEARCH"}) {
            // The call runs before push_back appends, so lines its hooks add stand above the
            // status line.
            current_.lines.push_back(std::string(status) + " " + OutcomeLine(host_->call(status), *host_));
        }
        flush();
    }

    // The hooks have already added the lines for services and outcomes; what the host gathered in
    // its lists follows, then its state.
    void flush() {
        Host& host = *host_;
        for (const Outcome& e : host.errors) {
            current_.lines.push_back("raised " + (e.userError ? Escaped(e.errorMessage) : std::to_string(e.errorNumber)));
        }
        for (const Host::Key& k : host.keysToHost) {
            current_.lines.push_back("key to host " + std::to_string(k.keyCode) + "," + std::to_string(k.modifiers));
        }
        for (const vhost::MessageBox& box : host.boxes) {
            std::string line = "message box " + Escaped(box.text) + " " + std::to_string(box.argA) + "," +
                               std::to_string(box.argC) + "," + std::to_string(box.argD);
            for (const std::string& b : box.buttons) line += " " + Escaped(b);
            current_.lines.push_back(line);
        }
        for (uint32_t id : host.deactivatedIds) current_.lines.push_back("deactivated " + std::to_string(id));
        // The log is emptied unread because onLogged has written its entries. The other lists were
        // written just above; left in place, they would show up again under the next action.
        host.log.clear();
        host.errors.clear();
        host.keysToHost.clear();
        host.boxes.clear();
        host.deactivatedIds.clear();
        current_.lines.push_back(HostLine(host));
        current_.lines.push_back(TablesLine(host));
        std::string windows = WindowsText(host);
        // windows_ starts empty and WindowsText() never is, so the first record holds the full
        // listing. The comparison uses the text before NormalizeAllowed() changes it, which is why
        // that loop comes later.
        current_.lines.push_back(windows == windows_ ? "windows as before" : windows);
        windows_ = std::move(windows);
        for (std::string& line : current_.lines) NormalizeAllowed(line);
        record.push_back(std::move(current_));
        // A moved-from record has no promised content, so it is set to empty for the next action.
        current_ = {};
    }

    Host* host_ = nullptr;
    ActionRecord current_;
    std::string windows_;
};

}  // namespace

SessionRecord RecordSession(const std::string& modulePath, const std::string& input, size_t maxActions,
                            bool trace) {
    // The choices are given a pointer to the bytes of the input, which must stay unchanged until
    // the session ends.
    InputChoices choices(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    Recorder recorder;
    RunSessionOn(modulePath, choices, maxActions, trace, recorder.watch());
    // A member of a local object is not moved by a plain return; without std::move the whole
    // record would be copied.
    return std::move(recorder.record);
}

}  // namespace differential
