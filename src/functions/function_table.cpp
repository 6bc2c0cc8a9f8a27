// The function table: the rows the host calls by name, in the order the host expects,
// each typed by its routine's own type.
#include "bridge/entry.h"
#include "functions/personality.h"
#include "functions/status_functions.h"
#include "search/activation.h"
#include "search/search_state.h"

#include <iterator>

namespace {

FunctionEntry functionEntries[] = {
    {"VELAINIT", &VelaInit, 4, ".?,.?,.?,.?"},
    {"EVENTHANDLER", &VelaEventHandler, 0, ""},
    {"VELAPERS", &VelaPers, 2, ".?,.?"},
    {"VELACANC", &VelaClose, 0, ""},
    {"VELACLOSE", &VelaClose, -3, ""},  // called by the host when it unloads the library
    {"VELAFOUND", &VelaFound, 0, ""},
    {"VELAABOUT", &VelaAbout, 0, ""},
    {"VELASEARCH", &VelaSearch, 0, ""},
    {"VELASUSP", &VelaSusp, 0, ""},
    {"VELAGO", &VelaGo, 0, ""},
    {"VELAVERS", &VelaVers, 0, ""},
};

}  // namespace

FunctionTable functionTable = {nullptr, static_cast<int16_t>(std::size(functionEntries)), functionEntries};
