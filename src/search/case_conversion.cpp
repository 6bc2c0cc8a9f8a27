// National case conversion. Nothing of the array is remembered between calls: each
// call looks it up, checks its shape and reads it afresh, so a program may change
// _VELAINTER while a search runs.
#include "search/case_conversion.h"

#include "bridge/host_services.h"
#include "search/loaded_value.h"
#include "search/search_state.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr int32_t kLowerColumn = 1;
constexpr int32_t kUpperColumn = 2;

// The standard library's conversions of the byte values, as PrepareStandardCase took
// them when the search started.
unsigned char standardUpper[UINT8_MAX + 1];
unsigned char standardLower[UINT8_MAX + 1];

// The conversions are defined only for byte values; key codes can be larger (scan
// codes from 256 up), and those are left as they are.
int32_t StandardConversion(int32_t code, int32_t searchColumn) {
    if (code < 0 || code > UINT8_MAX) return code;
    return searchColumn == kLowerColumn ? standardUpper[code] : standardLower[code];
}

[[noreturn]] void RaiseShapeError(const char* message) {
    SearchClose();
    HostRaiseUserError(message);
}

// Loads element (row, column) through the array's locator, its subscripts set to name
// the element; a failed load ends the search with the host's error number.
void LoadElement(HostLocator* locator, int32_t row, int32_t column, HostValue* value) {
    locator->subscript1 = static_cast<int16_t>(row);
    locator->subscript2 = static_cast<int16_t>(column);
    *value = HostValue{};
    int32_t status = HostLoadVariable(locator, value);
    if (status != 0) CloseAndRaise(static_cast<uint32_t>(status));
}

// A search element matches when its number, truncated, is the code; an element that
// is not a number never matches.
bool ElementMatches(HostLocator* locator, int32_t row, int32_t column, int32_t code) {
    HostValue value;
    LoadElement(locator, row, column, &value);
    double number = 0;
    return TakeNumber(&value, &number) && TruncateToInt32(number) == code;
}

// The paired code of a matching row; a result element that is not a number gives the
// standard conversion instead.
int32_t ResultElement(HostLocator* locator, int32_t row, int32_t column, int32_t code,
                      int32_t searchColumn) {
    HostValue value;
    LoadElement(locator, row, column, &value);
    double number = 0;
    if (!TakeNumber(&value, &number)) return StandardConversion(code, searchColumn);
    return TruncateToInt32(number);
}

}  // namespace

void PrepareStandardCase() {
    for (int code = 0; code <= UINT8_MAX; code++) {
        standardUpper[code] = static_cast<unsigned char>(std::toupper(code));
        standardLower[code] = static_cast<unsigned char>(std::tolower(code));
    }
}

int32_t ToUpperX(int32_t code) { return ConvertCase(code, kLowerColumn, kUpperColumn); }

int32_t ToLowerX(int32_t code) { return ConvertCase(code, kUpperColumn, kLowerColumn); }

int32_t ConvertCase(int32_t code, int32_t searchColumn, int32_t resultColumn) {
    int32_t index = HostNameIndex("_VELAINTER");
    if (index < 0) return StandardConversion(code, searchColumn);
    HostLocator array{};
    if (HostFindVariable(index, &array) == 0) return StandardConversion(code, searchColumn);
    // The shape is checked on every call, before any element is read.
    if (array.subscriptCount != 2) RaiseShapeError("_VelaInter must be 2 dimentional");
    if (HostArrayLength(index, 2) != 2) RaiseShapeError("_VelaInter must be 2 columns wide");
    int32_t rows = HostArrayLength(index, 1);
    if (rows > INT16_MAX) rows = INT16_MAX;  // a subscript is a 16-bit number
    for (int32_t row = 1; row <= rows; row++) {
        if (ElementMatches(&array, row, searchColumn, code)) {
            return ResultElement(&array, row, resultColumn, code, searchColumn);
        }
    }
    return StandardConversion(code, searchColumn);
}
