// VELAPERS: the key type (standard or calc) and the key length. Both belong to the
// loaded library, not to one search, and the next keystroke uses them.
#include "functions/personality.h"

#include "bridge/entry.h"
#include "bridge/handles.h"
#include "bridge/host_services.h"
#include "bridge/texts.h"
#include "search/activation.h"
#include "search/search_state.h"

namespace {

constexpr int kTypeSlot = 0;
constexpr int kValueSlot = 1;

const char kUsage[] = "usage: =VelaPers('Type', [value]) - see Vela.doc for more info";

// The message quotes the type text up to this many bytes; a longer text is cut there.
constexpr int kQuotedTypeBytes = 256;
constexpr int kMessageBytes = 32 + kQuotedTypeBytes;

// Makes the type text NUL-terminated in its own block, one byte longer, before the
// block is locked: a locked block can grow only in place. A failed resize raises 182.
void TerminateText(MemHandle handle, uint32_t length) {
    if (length == UINT32_MAX || ResizeHandle(handle, length + 1) == 0) HostRaiseError(kErrorHandle);
    static_cast<char*>(HandlePtr(handle))[length] = '\0';
}

// Type words are matched in lower case; only A to Z are lowered.
void LowerText(char* text) {
    for (; *text != '\0'; text++) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text + 32);
    }
}

void SetKeyLength(bool haveValue, int32_t value) {
    if (!haveValue) HostRaiseUserError(kUsage);
    if (value > kMaxKeyText) {
        char message[64];
        FormatText(message, sizeof message, "VelaPers: 'keylen' can not exceed %d",
                   static_cast<int>(kMaxKeyText));
        HostRaiseUserError(message);
    }
    if (value < 1) HostRaiseUserError("VelaPers: 'keylen' must be at least 1");
    searchState.keyLength = value;
}

}  // namespace

void VelaPers(ParamBlock* params) {
    int16_t count = params->count;
    if (count < 1 || count > 2) HostRaiseUserError(kUsage);
    // The value is fetched first, so a value of the wrong type is reported before
    // anything about the type text.
    bool haveValue = count == 2;
    int32_t value = 0;
    if (haveValue) {
        HostValue number;
        FetchParam(params, kValueSlot, 'I', &number);  // an integer carries no text
        value = number.integer;
    }
    // The type text stays locked, and a loaded copy of it kept, until the end of the
    // call; every raise gives up both before the error reaches the host.
    HostValue type;
    FetchParam(params, kTypeSlot, 'C', &type);
    TerminateText(type.handle, type.length);
    KeepLocked(type.handle);
    char* text = static_cast<char*>(HandlePtr(type.handle));
    LowerText(text);
    if (TextEqual(text, "keylen")) {
        SetKeyLength(haveValue, value);
    } else if (TextEqual(text, "calc")) {
        searchState.keyType = kKeyCalc;
    } else if (TextEqual(text, "standard")) {
        searchState.keyType = kKeyStandard;
    } else {
        // Formatted before the release: the text may be a loaded copy.
        char message[kMessageBytes];
        FormatText(message, sizeof message, "VelaPers: unrecognized '%.*s'.",
                   kQuotedTypeBytes, text);
        HostRaiseUserError(message);
    }
    ReleaseKept();
}
