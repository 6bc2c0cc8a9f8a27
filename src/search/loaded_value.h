// Values that the host loads (HostLoadVariable) or evaluates (HostEvaluate) for the
// library. A text in such a value is a fresh copy that belongs to the library, so every
// reader releases it (ReleaseLoadedText, bridge/host_services.h); a number is read by
// its type letter, never from a field the host left undefined.
#pragma once

#include "bridge/records.h"

// The number a loaded value holds: 'N' its real, 'I' its integer. Any other type holds
// no number: gives false, and the text copy it may carry is released.
bool TakeNumber(const HostValue* value, double* number);

// Truncation toward zero. A value beyond the range gives the nearest end of it, and NaN
// gives 0, where a plain conversion would be undefined.
int32_t TruncateToInt32(double value);
int64_t TruncateToInt64(double value);

// A 64-bit sum of host-given coordinates, brought back into 32 bits without overflow.
int32_t ClampToInt32(int64_t value);
