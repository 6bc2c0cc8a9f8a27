// The record services and the seek, on the current work area and its controlling order
// (a real CDX or NTX index). The soft seek follows SET SOFTSEEK (the host's NEAR). With
// SET EXACT ON the host finds only a whole key (trailing blanks aside), where Harbour's
// seek matches a prefix: a prefix match then counts as not found, at the next higher key
// with NEAR on and at end of file with it off.
#include "glue.h"

#include "hbapiitm.h"
#include "hbapirdd.h"
#include "hbset.h"

namespace vela {

namespace {

AREAP Area() { return static_cast<AREAP>(hb_rddGetCurrentWorkAreaPointer()); }

std::string TrimRight(const char* text, size_t length) {
    while (length > 0 && text[length - 1] == ' ') length--;
    return std::string(text, length);
}

// The current record's key of the controlling order, trailing blanks dropped.
std::string CurrentKey(AREAP area) {
    DBORDERINFO info{};
    info.itmResult = hb_itemNew(nullptr);
    SELF_ORDINFO(area, DBOI_KEYVAL, &info);
    std::string key = HB_IS_STRING(info.itmResult)
                          ? TrimRight(hb_itemGetCPtr(info.itmResult), hb_itemGetCLen(info.itmResult))
                          : std::string();
    hb_itemRelease(info.itmResult);
    return key;
}

}  // namespace

uint32_t RecordPosition() {
    AREAP area = Area();
    if (area == nullptr) return 0;
    HB_ULONG record = 0;
    SELF_RECNO(area, &record);
    return static_cast<uint32_t>(record);
}

void GoToRecord(uint32_t record) {
    AREAP area = Area();
    if (area != nullptr) SELF_GOTO(area, record);
}

uint32_t Seek(const HostValue& key) {
    AREAP area = Area();
    if (area == nullptr) return 0;
    const char* data = key.handle != 0 ? HandleData(key.handle) : "";
    std::string sought(data != nullptr ? data : "", data != nullptr ? key.length : 0);
    HB_BOOL softSeek = hb_setGetSoftSeek();
    PHB_ITEM item = hb_itemPutCL(nullptr, sought.data(), sought.size());
    SELF_SEEK(area, softSeek, item, HB_FALSE);
    hb_itemRelease(item);
    HB_BOOL found = HB_FALSE;
    SELF_FOUND(area, &found);
    if (found && hb_setGetExact() && CurrentKey(area) != TrimRight(sought.data(), sought.size())) {
        found = HB_FALSE;
        if (!softSeek) SELF_GOTO(area, 0);   // record 0: end of file
    }
    return found ? 1 : 0;
}

}  // namespace vela
