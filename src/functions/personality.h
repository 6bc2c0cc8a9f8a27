// VELAPERS: the key type and key length of the search.
#pragma once

#include "bridge/records.h"

void VelaPers(ParamBlock* params);
