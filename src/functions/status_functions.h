// The small functions around the search: last seek, suspension, version, about.
#pragma once

#include "bridge/records.h"

extern const char kVersionText[];   // "5.00"

void VelaFound(ParamBlock* params);
void VelaSearch(ParamBlock* params);
void VelaSusp(ParamBlock* params);
void VelaGo(ParamBlock* params);
void VelaVers(ParamBlock* params);
void VelaAbout(ParamBlock* params);
void VelaEventHandler(ParamBlock* params);
