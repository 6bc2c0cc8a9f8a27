// Harbour items as the host's values: texts in blocks of the handle table, integers as
// 'I' (as the host passes an integer literal), other numbers as 'N', logicals as 'L'.
#include "glue.h"

#include <cstring>

#include "hbapiitm.h"

namespace vela {

bool FillValue(HostValue& out, PHB_ITEM item, uint16_t tag) {
    std::memset(&out, 0, sizeof out);
    if (HB_IS_STRING(item)) {
        HB_SIZE length = hb_itemGetCLen(item);
        out.type = 'C';
        out.length = static_cast<uint32_t>(length);
        out.handle = NewText(hb_itemGetCPtr(item), length, tag);
        return true;
    }
    if (HB_IS_NUMINT(item) && hb_itemGetNInt(item) >= INT32_MIN && hb_itemGetNInt(item) <= INT32_MAX) {
        out.type = 'I';
        out.integer = static_cast<int32_t>(hb_itemGetNInt(item));
        return true;
    }
    if (HB_IS_NUMERIC(item)) {
        out.type = 'N';
        out.real = hb_itemGetND(item);
        return true;
    }
    if (HB_IS_LOGICAL(item)) {
        out.type = 'L';
        out.length = hb_itemGetL(item) ? 1 : 0;
        return true;
    }
    return false;
}

namespace {

PHB_ITEM g_result = nullptr;   // the result of the running wrapper, once HostReturn gave it

}  // namespace

// 'H' texts become the host's when returned: the package copies and frees them.
PHB_ITEM ValueItem(const HostValue& value) {
    switch (value.type) {
    case 'H':
    case 'C': {
        const char* data = value.handle != 0 ? HandleData(value.handle) : nullptr;
        PHB_ITEM item = hb_itemPutCL(nullptr, data != nullptr ? data : "", data != nullptr ? value.length : 0);
        if (value.type == 'H') FreeHandle(value.handle);
        return item;
    }
    case 'L': return hb_itemPutL(nullptr, value.length != 0);
    case 'I': return hb_itemPutNI(nullptr, value.integer);
    case 'N': return hb_itemPutND(nullptr, value.real);
    default: return hb_itemNew(nullptr);
    }
}

void ReturnValue(const HostValue& value) {
    if (g_result != nullptr) hb_itemRelease(g_result);
    g_result = ValueItem(value);
}

PHB_ITEM TakeResult() {
    PHB_ITEM result = g_result;
    g_result = nullptr;
    return result;
}

}  // namespace vela
