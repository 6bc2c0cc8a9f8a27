// How running a statement can fail. Either way the statement ends and the program goes
// on with its next one: a RunError is shown by the interpreter, a host error the library
// raised has been shown already.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tryit::program {

// The host's error numbers for what the evaluator refuses; the expression service gives
// them negated to the library.
constexpr int32_t kErrorTypeMismatch = 9;
constexpr int32_t kErrorSyntax = 10;
constexpr int32_t kErrorArgument = 11;       // a function argument's value, type or count
constexpr int32_t kErrorNoVariable = 12;
constexpr int32_t kErrorSubscript = 31;
constexpr int32_t kErrorNotArray = 232;

struct RunError : std::runtime_error {
    explicit RunError(const std::string& reason, int32_t hostError = kErrorSyntax)
        : std::runtime_error(reason), hostError(hostError) {}
    int32_t hostError;
};

// The library raised a host error during a call: it has been reported.
struct HostErrorRaised {};

}  // namespace tryit::program
