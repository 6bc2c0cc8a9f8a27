// VELAINIT and the parameter readers it shares with VELAPERS.
#pragma once

#include "bridge/records.h"

void VelaInit(ParamBlock* params);

// Reads parameter slot `index` into `value`, loading a by-reference slot; ends the
// search and raises 901 when its type letter is not `expected`, or when it is a text
// whose handle names no block. A loaded text copy is kept for the running activation
// (KeepCopy): the caller releases it with ReleaseKept when done, a raise before that.
void FetchParam(ParamBlock* params, int index, char expected, HostValue* value);

// The host memory variable `name` as an integer; 0 when there is no such variable.
int32_t ReadNumericVariable(const char* name);
