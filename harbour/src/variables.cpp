// Memory variables (PUBLIC and PRIVATE) and arrays for the library. A name index is the
// place of a name in the package's list; a locator names a memory variable by that
// index, or a parameter passed by reference by its slot. A two-dimensional array is an
// array of rows. A variable that holds NIL (a released PRIVATE stays NIL) counts as no
// variable; an empty array counts as 0 rows of 2 columns, so a 0-by-2 table loads.
#include "glue.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "hbapiitm.h"
#include "hbstack.h"

namespace vela {

namespace {

// Harbour's own error numbers for what cannot be loaded.
constexpr uint32_t kNoVariable = 1003;   // variable does not exist
constexpr uint32_t kBound = 1132;        // bound error: array access
constexpr uint32_t kNotArray = 1068;     // argument error: array access

std::vector<std::string> g_names;
PHB_ITEM* g_references = nullptr;
int g_referenceCount = 0;

std::string Upper(const char* name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The memory variable's value, or null when there is none (NIL included).
PHB_ITEM Memvar(uint32_t index) {
    if (index >= g_names.size()) return nullptr;
    PHB_DYNS symbol = hb_dynsymFind(g_names[index].c_str());
    if (symbol == nullptr) return nullptr;
    PHB_ITEM value = hb_memvarGetValueBySym(symbol);
    if (value == nullptr || HB_IS_NIL(value)) return nullptr;
    return value;
}

uint32_t Place(const HostLocator* locator) {
    uint32_t place = 0;
    std::memcpy(&place, &locator->opaque[1], sizeof place);
    return place;
}

PHB_ITEM Referenced(const HostLocator* locator) {
    uint32_t place = Place(locator);
    if (locator->opaque[0] == kMemvarReference) return Memvar(place);
    if (locator->opaque[0] == kParameterReference && static_cast<int>(place) < g_referenceCount) {
        PHB_ITEM item = g_references[place];
        return item != nullptr && !HB_IS_NIL(item) ? item : nullptr;
    }
    return nullptr;
}

// Element (row, column) of an array of rows; a column of 0 takes the row itself.
uint32_t Element(PHB_ITEM array, int row, int column, PHB_ITEM& out) {
    if (!HB_IS_ARRAY(array)) return kNotArray;
    if (row < 1 || static_cast<HB_SIZE>(row) > hb_arrayLen(array)) return kBound;
    PHB_ITEM line = hb_arrayGetItemPtr(array, static_cast<HB_SIZE>(row));
    if (column == 0) {
        out = line;
        return 0;
    }
    if (!HB_IS_ARRAY(line)) return kNotArray;
    if (column < 1 || static_cast<HB_SIZE>(column) > hb_arrayLen(line)) return kBound;
    out = hb_arrayGetItemPtr(line, static_cast<HB_SIZE>(column));
    return 0;
}

// 0 for a plain variable, 2 for an array of rows (an empty array too), 1 for another array.
int Dimensions(PHB_ITEM value) {
    if (!HB_IS_ARRAY(value)) return 0;
    if (hb_arrayLen(value) == 0) return 2;
    return HB_IS_ARRAY(hb_arrayGetItemPtr(value, 1)) ? 2 : 1;
}

}  // namespace

void SetReferences(PHB_ITEM* items, int count) {
    g_references = items;
    g_referenceCount = count;
}

uint32_t NameIndex(const char* name) {
    std::string upper = Upper(name);
    if (hb_dynsymFind(upper.c_str()) == nullptr) return static_cast<uint32_t>(-1);
    for (size_t i = 0; i < g_names.size(); i++) {
        if (g_names[i] == upper) return static_cast<uint32_t>(i);
    }
    g_names.push_back(upper);
    return static_cast<uint32_t>(g_names.size() - 1);
}

uint32_t FindVariable(uint32_t index, HostLocator* locator) {
    PHB_ITEM value = Memvar(index);
    if (value == nullptr) return 0;
    std::memset(locator, 0, sizeof *locator);
    locator->type = 'R';
    locator->opaque[0] = kMemvarReference;
    std::memcpy(&locator->opaque[1], &index, sizeof index);
    locator->subscriptCount = static_cast<int16_t>(Dimensions(value));
    return 1;
}

uint32_t LoadVariable(const HostLocator* locator, HostValue* value) {
    PHB_ITEM item = Referenced(locator);
    if (item == nullptr) return kNoVariable;
    if (locator->subscript1 != 0) {
        uint32_t error = Element(item, locator->subscript1, locator->subscript2, item);
        if (error != 0) return error;
    }
    FillValue(*value, item, kCopyTag);
    return 0;
}

uint32_t ArrayLength(uint32_t index, uint32_t which) {
    PHB_ITEM value = Memvar(index);
    if (value == nullptr || !HB_IS_ARRAY(value)) return 0;
    HB_SIZE rows = hb_arrayLen(value);
    if (which == 1) return static_cast<uint32_t>(rows);
    if (rows == 0) return 2;
    PHB_ITEM first = hb_arrayGetItemPtr(value, 1);
    return HB_IS_ARRAY(first) ? static_cast<uint32_t>(hb_arrayLen(first)) : 0;
}

}  // namespace vela
