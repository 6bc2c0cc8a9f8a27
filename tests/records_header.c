/* The boundary header as a host written in C sees it: it compiles as C, its checks of
   every record's size and offsets hold there too, and a service entry of the host's
   convention can be written and handed over. Compiled only (ctest records_header_c*). */
#include "bridge/records.h"

static int32_t VELA_FASTCALL ServeNothing(ServiceRequest* request) {
    request->argA = 0;
    return 0;
}

ServiceEntry hostServiceEntry = ServeNothing;
uint8_t paramArea[sizeof(ParamBlock) <= kEntryAreaBytes ? 1 : -1];

void HandOver(EntryRequest* request, HandleTable* handles, PointerRegistry* pointers) {
    request->op = kOpInit;
    request->routine = (uint32_t)(uintptr_t)hostServiceEntry;
    request->argA = (uint32_t)(uintptr_t)handles;
    request->argB = (uint32_t)(uintptr_t)pointers;
}
