* National letters: _VELAINTER pairs them for the library's case conversion
* (this file is in code page 850, as the table is).
USE customers
INDEX ON UPPER(LAST) TAG LAST
? UPPER("”z"), LOWER("™Z")
DIMENSION _VELAINTER(1, 2)
_VELAINTER(1, 1) = 148
_VELAINTER(1, 2) = 153
=VELAINIT("U")
KEYBOARD "”z"
BROWSE
? RECNO(), LAST
* Released, the C library's conversion leaves ” as it is: no key starts with it.
RELEASE _VELAINTER
KEYBOARD "{CTRL+Y}”"
BROWSE
? RECNO(), VELAFOUND()
