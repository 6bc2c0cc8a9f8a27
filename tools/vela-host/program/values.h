// Values as the host shows and converts them: what `?` prints, STR() and DTOS().
#pragma once

#include "emulated_host.h"

#include <string>

namespace tryit::program {

// Texts as they are, numbers without padding and with their decimals, logicals .T./.F.,
// dates MM/DD/YY.
std::string Shown(const vhost::Value& value);

bool IsNumber(const vhost::Value& value);
double NumberOf(const vhost::Value& value);   // of a number or an integer

// The number rounded to an integer, right-justified in `width`; stars when it does not fit.
std::string Str(double number, int width);

}  // namespace tryit::program
