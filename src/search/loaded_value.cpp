// Reading values the host loaded or evaluated for the library.
#include "search/loaded_value.h"

#include "bridge/host_services.h"

#include <cstdint>

bool TakeNumber(const HostValue* value, double* number) {
    if (value->type == 'N') {
        *number = value->real;
        return true;
    }
    if (value->type == 'I') {
        *number = value->integer;
        return true;
    }
    ReleaseLoadedText(value);
    return false;
}

int32_t TruncateToInt32(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    if (value > 0) return INT32_MAX;
    if (value < 0) return INT32_MIN;
    return 0;  // NaN
}

int64_t TruncateToInt64(double value) {
    // -2^63 and 2^63 are exact doubles; every double in between truncates into range.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        return static_cast<int64_t>(value);
    }
    if (value > 0) return INT64_MAX;
    if (value < 0) return INT64_MIN;
    return 0;  // NaN
}

int32_t ClampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
