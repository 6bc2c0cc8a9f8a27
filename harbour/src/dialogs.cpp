// The message box as Harbour's Alert() with the library's text and its button, and the
// bell as the terminal's bell (the library rings it only when SET('BELL') is ON).
#include "glue.h"

#include <cstring>

#include "hbapigt.h"
#include "hbapiitm.h"
#include "hbvm.h"

namespace vela {

namespace {
int g_bells = 0;
}

void MessageBox(const char* text, const MessageButtons* buttons) {
    static PHB_DYNS alert = hb_dynsymFind("ALERT");
    if (alert == nullptr || text == nullptr) return;
    PHB_ITEM options = hb_itemArrayNew(0);
    if (buttons != nullptr) {
        for (const char* b : {buttons->first, buttons->second, buttons->third}) {
            if (b == nullptr) continue;
            PHB_ITEM button = hb_itemPutC(nullptr, b);
            hb_arrayAdd(options, button);
            hb_itemRelease(button);
        }
    }
    hb_vmPushDynSym(alert);
    hb_vmPushNil();
    hb_vmPushString(text, std::strlen(text));
    hb_vmPush(options);
    hb_vmFunction(2);
    hb_itemRelease(options);
}

void Bell() {
    g_bells++;
    hb_gtTone(800.0, 1.0);
}

int Bells() { return g_bells; }

}  // namespace vela
