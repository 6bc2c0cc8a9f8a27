// Placeholder until the personality settings are built: VELAPERS does nothing yet.
#include "functions/personality.h"

void VelaPers(ParamBlock*) {}
