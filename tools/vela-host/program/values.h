// Values as the host shows and converts them: what `?` prints, STR() and DTOS(), and
// the whole numbers that counts, sizes and positions take.
#pragma once

#include "emulated_host.h"

#include <cstdint>
#include <limits>
#include <string>

namespace tryit::program {

// Texts as they are, numbers without padding and with their decimals, logicals .T./.F.,
// dates MM/DD/YY.
std::string Shown(const vhost::Value& value);

bool IsNumber(const vhost::Value& value);
double NumberOf(const vhost::Value& value);   // of a number or an integer

// The number rounded to an integer, right-justified in `width`; stars when it does not fit
// (a number that is not finite never fits).
std::string Str(double number, int width);

// A number that goes on as a number (to the library, say) must be finite: else the
// evaluator's invalid-argument error, "`what` is not a finite number".
double FiniteNumber(double number, const std::string& what);

// The whole number, truncated toward zero, that a count, a size, a position or a code
// takes. A number that is not finite or lies outside least..most is the evaluator's
// invalid-argument error, "`what` must be from `least` to `most`".
int32_t WholeNumber(double number, const std::string& what, int32_t least = std::numeric_limits<int32_t>::min(),
                    int32_t most = std::numeric_limits<int32_t>::max());

}  // namespace tryit::program
