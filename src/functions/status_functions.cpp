// Status and information functions. None takes parameters and none raises an error.
#include "functions/status_functions.h"

#include "bridge/host_services.h"
#include "bridge/texts.h"
#include "search/search_state.h"

const char kVersionText[] = "5.00";

namespace {

const char kAboutFormat[] =
    "Vela - Incremental browse search utility.\n"
    "Version %s (32 Bit) - 11/01/96.\n"
    "Vela project - see README for documentation.";

}  // namespace

void VelaFound(ParamBlock*) { ReturnLogical(searchState.lastFound); }

void VelaSearch(ParamBlock*) { ReturnText(searchState.lastSearch); }

void VelaSusp(ParamBlock*) { searchState.active = 0; }

void VelaGo(ParamBlock*) { searchState.active = 1; }

void VelaVers(ParamBlock*) { ReturnText(kVersionText); }

void VelaAbout(ParamBlock*) {
    char text[sizeof kAboutFormat + sizeof kVersionText];
    FormatText(text, sizeof text, kAboutFormat, kVersionText);
    HostMessageBox(text);
}

// Present for host programs that call it; it has nothing to do.
void VelaEventHandler(ParamBlock*) {}
