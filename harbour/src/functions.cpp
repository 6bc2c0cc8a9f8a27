// The library's functions as Harbour functions. Each fixed wrapper finds its row of the
// module's function table by name when it is called, packs its parameters into a
// ParamBlock as the host packs them (by value, or a locator for @var), calls the row
// through op 1 and gives the library's result; what the library raised is raised after
// it has unwound. A program needs no declaration of its own: vela.hbc links these.
#include "glue.h"

#include <cstring>
#include <string>
#include <vector>

#include "hbapiitm.h"

namespace vela {

namespace {

void PackParameter(ParamBlock& block, int slot, int param, std::vector<MemHandle>& texts) {
    uint8_t* at = block.slots[slot];
    if (HB_ISBYREF(param)) {
        HostLocator locator{};
        locator.type = 'R';
        locator.opaque[0] = kParameterReference;
        uint32_t place = static_cast<uint32_t>(slot);
        std::memcpy(&locator.opaque[1], &place, sizeof place);
        std::memcpy(at, &locator, sizeof locator);
        return;
    }
    HostValue value;
    FillValue(value, hb_param(param, HB_IT_ANY), kHostTag);
    if (value.type == 'C') texts.push_back(value.handle);
    std::memcpy(at, &value, sizeof value);
}

void CallLibrary(const char* name) {
    if (!Loaded()) {
        RaiseNotLoaded(name, (std::string(name) + ": the Vela library is not loaded (VelaLoad or SET LIBRARY TO vela50)").c_str());
        return;
    }
    const FunctionEntry* row = FindFunction(name);
    if (row == nullptr) {
        RaiseNotLoaded(name, (std::string(name) + ": not in the loaded module's function table").c_str());
        return;
    }
    int count = hb_pcount();
    if (count > kParamBlockMaxSlots) count = kParamBlockMaxSlots;
    EntryRequest request;
    std::memset(&request, 0, sizeof request);
    request.op = kOpCallFunction;
    request.routine = reinterpret_cast<uint32_t>(row->routine);
    auto& block = *reinterpret_cast<ParamBlock*>(request.area);
    block.count = static_cast<int16_t>(count);
    std::vector<MemHandle> texts;
    std::vector<PHB_ITEM> references(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; i++) {
        PackParameter(block, i, i + 1, texts);
        if (HB_ISBYREF(i + 1)) references[static_cast<size_t>(i)] = hb_param(i + 1, HB_IT_ANY);
    }
    SetReferences(references.data(), count);
    if (PHB_ITEM stale = TakeResult()) hb_itemRelease(stale);
    Dispatch(request);
    SetReferences(nullptr, 0);
    for (MemHandle text : texts) FreeHandle(text);
    PHB_ITEM result = TakeResult();
    if (result != nullptr) {
        hb_itemReturnRelease(result);
    } else {
        hb_retl(HB_TRUE);   // a function that gives no result, as the host shows it
    }
    RaisePendingError(name);
}

}  // namespace

}  // namespace vela

HB_FUNC(VELAINIT) { vela::CallLibrary("VELAINIT"); }
HB_FUNC(VELAPERS) { vela::CallLibrary("VELAPERS"); }
HB_FUNC(VELACANC) { vela::CallLibrary("VELACANC"); }
HB_FUNC(VELASUSP) { vela::CallLibrary("VELASUSP"); }
HB_FUNC(VELAGO) { vela::CallLibrary("VELAGO"); }
HB_FUNC(VELAFOUND) { vela::CallLibrary("VELAFOUND"); }
HB_FUNC(VELASEARCH) { vela::CallLibrary("VELASEARCH"); }
HB_FUNC(VELAVERS) { vela::CallLibrary("VELAVERS"); }
HB_FUNC(VELAABOUT) { vela::CallLibrary("VELAABOUT"); }
