// VELAPERS: the key type (standard or calc) and the key length. Both belong to the
// loaded library, not to one search, and the next keystroke uses them.
#include "functions/personality.h"

#include "bridge/handles.h"
#include "bridge/host_services.h"
#include "search/activation.h"
#include "search/search_state.h"


namespace {

constexpr int kTypeSlot = 0;
constexpr int kValueSlot = 1;

const char kUsage[] = "usage: =VelaPers('Type', [value]) - see Vela.doc for more info";

// The message quotes the type text up to this many bytes; a longer text is cut there.
constexpr int kQuotedTypeBytes = 256;
constexpr int kMessageBytes = 32 + kQuotedTypeBytes;

// The type text as this call holds it: locked, and for a parameter passed by
// reference a loaded copy of the library's.
struct TypeText {
    MemHandle handle;
    bool loaded;
};

void ReleaseTypeText(const TypeText& type) {
    UnlockHandle(type.handle);
    if (type.loaded) FreeHandle(type.handle);
}

// Every refusal first gives up the lock and the loaded copy: the raise does not return.
[[noreturn]] void Refuse(const TypeText& type, const char* message) {
    ReleaseTypeText(type);
    HostRaiseUserError(message);
}

// Type words are matched in lower case; only A to Z are lowered.
void LowerText(char* text) {
    for (; *text != '\0'; text++) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text + 32);
    }
}

void SetKeyLength(const TypeText& type, bool haveValue, int32_t value) {
    if (!haveValue) Refuse(type, kUsage);
    if (value > kMaxKeyText) {
        char message[64];
        FormatText(message, sizeof message, "VelaPers: 'keylen' can not exceed %d",
                      static_cast<int>(kMaxKeyText));
        Refuse(type, message);
    }
    if (value < 1) Refuse(type, "VelaPers: 'keylen' must be at least 1");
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
    HostValue typeValue;
    TypeText type;
    type.loaded = FetchParam(params, kTypeSlot, 'C', &typeValue);
    type.handle = typeValue.handle;
    // NUL-terminated in its own block, one byte longer, before the block is locked: a
    // locked block can grow only in place. A loaded copy is freed before 182 is raised.
    TerminateHandleText(type.handle, typeValue.length, type.loaded);
    LockHandle(type.handle);
    char* text = static_cast<char*>(HandlePtr(type.handle));
    LowerText(text);
    if (TextEqual(text, "keylen")) {
        SetKeyLength(type, haveValue, value);
    } else if (TextEqual(text, "calc")) {
        searchState.keyType = kKeyCalc;
    } else if (TextEqual(text, "standard")) {
        searchState.keyType = kKeyStandard;
    } else {
        // Formatted before the release: the text may be a loaded copy.
        char message[kMessageBytes];
        FormatText(message, sizeof message, "VelaPers: unrecognized '%.*s'.",
                      kQuotedTypeBytes, text);
        Refuse(type, message);
    }
    ReleaseTypeText(type);
}
