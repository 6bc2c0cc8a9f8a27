// Errors the library raises are kept while it unwinds, then raised as Harbour runtime
// errors of subsystem "VELA": BEGIN SEQUENCE, ErrorBlock() and the default handler see
// them as any other.
#include "glue.h"

#include <optional>

#include "hbapierr.h"
#include "hbapiitm.h"

namespace vela {

namespace {

struct Pending {
    uint32_t number = 0;       // a numbered error: its number as subCode
    std::string message;       // a user error: subCode 0, the library's text
};

std::optional<Pending> g_pending;

void Raise(HB_ERRCODE subCode, const std::string& description, const char* operation) {
    PHB_ITEM error = hb_errRT_New(ES_ERROR, "VELA", 0, subCode, description.c_str(), operation, 0, EF_NONE);
    hb_errLaunch(error);
    hb_itemRelease(error);
}

}  // namespace

void RecordError(uint32_t number) { g_pending = Pending{number, ""}; }
void RecordUserError(const char* message) { g_pending = Pending{0, message != nullptr ? message : ""}; }

void RaisePendingError(const char* operation) {
    if (!g_pending) return;
    Pending pending = *g_pending;
    g_pending.reset();
    if (pending.number == 0) {
        Raise(0, pending.message, operation);
    } else {
        Raise(static_cast<HB_ERRCODE>(pending.number), "Error " + std::to_string(static_cast<int32_t>(pending.number)),
              operation);
    }
}

void RaiseNotLoaded(const char* function, const char* reason) {
    Raise(0, reason, function);
}

}  // namespace vela
