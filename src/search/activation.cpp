// Placeholder until the search activation is built: VELAINIT does nothing yet.
#include "search/activation.h"

void VelaInit(ParamBlock*) {}
