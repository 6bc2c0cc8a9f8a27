// National case conversion of typed characters: the host array _VELAINTER pairs
// lower-case codes (column 1) with upper-case codes (column 2); characters it does not
// pair go through the standard library's conversions as they stood when the search
// started.
#pragma once

#include <cstdint>

// At the start of a search: takes the standard library's conversions of the 256 byte
// values, which the typed characters then use.
void PrepareStandardCase();

int32_t ToUpperX(int32_t code);
int32_t ToLowerX(int32_t code);

// Looks `code` up in `searchColumn` of _VELAINTER and gives the element of
// `resultColumn` of the first matching row. Ends the search and raises when the array
// is malformed or an element cannot be loaded.
int32_t ConvertCase(int32_t code, int32_t searchColumn, int32_t resultColumn);
