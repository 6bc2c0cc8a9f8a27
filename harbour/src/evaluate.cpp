// Expressions the library evaluates, through Harbour's macro compiler. The host's
// settings are mapped first: SET('NEAR') is SET SOFTSEEK, SET('EXACT') SET EXACT,
// SET('BELL') SET BELL, each "ON" or "OFF"; SET('TALK') is "OFF" (Harbour has no TALK).
// WCOL() is the width of the current window (the screen's; hbct's WCOL() means another
// thing). Anything else goes to the macro compiler inside a sequence: an error Harbour
// raises there is given to the library as its number, negative, as the service wants.
#include "glue.h"

#include <cctype>
#include <cstring>

#include "hbapigt.h"
#include "hbapiitm.h"
#include "hbset.h"
#include "hbstack.h"
#include "hbvm.h"

namespace vela {

namespace {

// The expression in upper case without blanks, for recognising the mapped forms.
std::string Squeeze(const char* expression) {
    std::string out;
    for (const char* p = expression; *p != '\0'; p++) {
        if (*p != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return out;
}

// A mapped setting's value, or nullptr when the expression is not one.
const char* Setting(const std::string& squeezed) {
    if (squeezed == "SET('NEAR')" || squeezed == "SET(\"NEAR\")") return hb_setGetSoftSeek() ? "ON" : "OFF";
    if (squeezed == "SET('EXACT')" || squeezed == "SET(\"EXACT\")") return hb_setGetExact() ? "ON" : "OFF";
    if (squeezed == "SET('BELL')" || squeezed == "SET(\"BELL\")") return hb_setGetBell() ? "ON" : "OFF";
    if (squeezed == "SET('TALK')" || squeezed == "SET(\"TALK\")") return "OFF";
    return nullptr;
}

// __VELAEVALUATE(cExpression) in vela.prg: { .T., value } or { .F., nSubCode }.
PHB_ITEM MacroValue(const char* expression, int32_t& error) {
    static PHB_DYNS evaluator = hb_dynsymFind("__VELAEVALUATE");
    error = 0;
    if (evaluator == nullptr) {
        error = -1;
        return nullptr;
    }
    hb_vmPushDynSym(evaluator);
    hb_vmPushNil();
    hb_vmPushString(expression, std::strlen(expression));
    hb_vmFunction(1);
    PHB_ITEM answer = hb_stackReturnItem();
    if (!hb_arrayGetL(answer, 1)) {
        int code = hb_arrayGetNI(answer, 2);
        error = code > 0 ? -code : -1;
        return nullptr;
    }
    return hb_itemNew(hb_arrayGetItemPtr(answer, 2));
}

}  // namespace

uint32_t Evaluate(HostValue* value, const char* expression) {
    std::string squeezed = Squeeze(expression);
    PHB_ITEM result = nullptr;
    if (const char* setting = Setting(squeezed)) {
        result = hb_itemPutC(nullptr, setting);
    } else if (squeezed == "WCOL()") {
        result = hb_itemPutNI(nullptr, hb_gtMaxCol() + 1);
    } else {
        int32_t error = 0;
        result = MacroValue(expression, error);
        if (result == nullptr) return static_cast<uint32_t>(error);
    }
    FillValue(*value, result, kCopyTag);
    hb_itemRelease(result);
    return 0;
}

}  // namespace vela
