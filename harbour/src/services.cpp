// The package's service entry: every request of the library lands here and is served
// from Harbour's runtime by the file of its concern.
#include "glue.h"

namespace vela {

namespace {

// Request fields hold addresses as 32-bit numbers, and the service decides which type lies behind
// each.
template <typename T>
T* At(uint32_t address) { return reinterpret_cast<T*>(address); }

int g_serving = 0;   // requests being served: keys then belong to Harbour's dialogs

}  // namespace

bool Serving() { return g_serving > 0; }

// Each service has its own use of argA, argB, argC and extra, and a result goes back in argA.
// Services without a result leave argA as it came.
int32_t VELA_FASTCALL ServeRequest(ServiceRequest* r) {
    // Counted because requests can nest. While it is above zero, FilterKey passes keys on
    // untouched and IdleTick sends no idle events.
    g_serving++;
    switch (r->service) {
    // Characters other than the bell are ignored.
    case kHostPutChar: if (r->argA == kBellChar) Bell(); break;
    case kHostReturn: ReturnValue(*At<const HostValue>(r->argA)); break;
    case kHostRecordPosition: r->argA = RecordPosition(); break;
    case kHostGoToRecord: GoToRecord(r->argB); break;
    case kHostLoadVariable: r->argA = LoadVariable(At<const HostLocator>(r->argA), At<HostValue>(r->argB)); break;
    case kHostOpenWindow: r->argA = OpenWindow(*At<const WindowRect>(r->argA), At<const WindowBorder>(r->extra)); break;
    case kHostWindowState: WindowState(r->argA, r->argB); break;
    case kHostSetCursor: SetCursor(r->argA, *At<const CursorPosition>(r->argB)); break;
    case kHostCurrentWindow: r->argA = CurrentWindow(); break;
    case kHostWindowTitle: WindowTitle(r->argA, At<char>(r->argB)); break;
    case kHostClearArea: ClearArea(r->argA, *At<const ClearRect>(r->extra)); break;
    case kHostWriteText: WriteText(r->argA, At<const char>(r->argB)); break;
    case kHostEvaluate: r->argA = Evaluate(At<HostValue>(r->argA), At<const char>(r->argB)); break;
    case kHostActivateHandler: r->argA = ActivateHandler(r->argA); break;
    case kHostDeactivateHandler: DeactivateHandler(r->argA); break;
    case kHostMessageBox: MessageBox(At<const char>(r->argB), At<const MessageButtons>(r->extra)); break;
    // Errors are just recorded here and raised by RaisePendingError after Dispatch has returned,
    // so the library's own frames unwind first.
    case kHostRaiseError: RecordError(r->argA); break;
    case kHostRaiseUserError: RecordUserError(At<const char>(r->argA)); break;
    case kHostSeek: r->argA = Seek(*At<const HostValue>(r->argA)); break;
    case kHostArrayLength: r->argA = ArrayLength(r->argA, r->argB); break;
    case kHostFindVariable: r->argA = FindVariable(r->argA, At<HostLocator>(r->argC)); break;
    case kHostNameIndex: r->argA = NameIndex(At<const char>(r->argA)); break;
    // An unknown service answers 0.
    default: r->argA = 0; break;
    }
    // A case must leave by break: a return inside the switch would skip this, and Serving() would
    // stay true, cutting the handler off from keys.
    g_serving--;
    return 0;
}

}  // namespace vela
