/*
 * Turns values into the text the host shows, and checks numbers before they are used further.
 * Shown picks a format by the value's kind, while Str fits a rounded number into a fixed width.
 * Both print a number that is not finite as stars, whereas FiniteNumber and WholeNumber throw a
 * RunError.
 */
#include "program/values.h"

#include "program/errors.h"

#include <cmath>
#include <cstdio>

namespace tryit::program {

namespace {

std::string Formatted(const char* format, double number, int decimals) {
    char text[400];  // a double's widest %f with up to 30 decimals fits
    std::snprintf(text, sizeof text, format, decimals, number);
    return text;
}

std::string ShownNumber(double number, int decimals) {
    if (!std::isfinite(number)) return std::string(10, '*');   // an overflow, in the host's default width
    if (number == 0) number = 0;   // no "-0"
    // Negative decimals mean that no count is set, and the cap of 30 keeps the result within the
    // buffer of Formatted.
    if (decimals >= 0) return Formatted("%.*f", number, decimals < 30 ? decimals : 30);
    if (number == std::floor(number) && std::fabs(number) < 1e15) return Formatted("%.*f", number, 0);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3, and 1e15 as 1e+15.
    return Formatted("%.*g", number, 15);
}

std::string ShownDate(const std::string& yyyymmdd) {
    if (yyyymmdd.size() != 8 || yyyymmdd == "        ") return "  /  /  ";
    // 20240315 shows as 03/15/24.
    return yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2) + "/" + yyyymmdd.substr(2, 2);
}

}  // namespace

std::string Shown(const vhost::Value& v) {
    switch (v.kind) {
    case vhost::Value::kText: return v.text;
    case vhost::Value::kNumber: return ShownNumber(v.number, v.decimals);
    case vhost::Value::kInteger: return std::to_string(v.integer);
    case vhost::Value::kLogical: return v.logical ? ".T." : ".F.";
    case vhost::Value::kDate: return ShownDate(v.text);
    }
    return "";
}

bool IsNumber(const vhost::Value& v) { return v.kind == vhost::Value::kNumber || v.kind == vhost::Value::kInteger; }

// Kinds other than kInteger read `number`, so check IsNumber first.
double NumberOf(const vhost::Value& v) { return v.kind == vhost::Value::kInteger ? v.integer : v.number; }

std::string Str(double number, int width) {
    if (width <= 0) return "";
    if (!std::isfinite(number)) return std::string(static_cast<size_t>(width), '*');
    double rounded = std::round(number);   // halves away from zero, as the host rounds
    // Rounding -0.4 gives -0, which is replaced by 0.0 to print without a sign.
    std::string digits = Formatted("%.*f", rounded == 0 ? 0.0 : rounded, 0);
    if (static_cast<int>(digits.size()) > width) return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}


double FiniteNumber(double number, const std::string& what) {
    if (!std::isfinite(number)) throw RunError(what + " is not a finite number", kErrorArgument);
    return number;
}

int32_t WholeNumber(double number, const std::string& what, int32_t least, int32_t most) {
    double whole = std::trunc(FiniteNumber(number, what));
    // The range is tested after truncation, so -0.5 passes a least of 0, and before the cast,
    // which is undefined for a value outside int32_t.
    if (whole < least || whole > most) {
        throw RunError(what + " must be from " + std::to_string(least) + " to " + std::to_string(most), kErrorArgument);
    }
    return static_cast<int32_t>(whole);
}

}  // namespace tryit::program
