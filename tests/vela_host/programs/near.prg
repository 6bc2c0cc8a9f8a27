* NEAR off: a key not found puts the pointer back. NEAR on: it stays on the next
* higher key. The library reads the setting when the search starts.
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
KEYBOARD "smix"
BROWSE
? RECNO(), VELAFOUND(), EOF()
SET NEAR ON
KEYBOARD "{CTRL+Y}smix"
BROWSE
? RECNO(), VELAFOUND(), EOF()
=VELAINIT("U")
KEYBOARD "smix"
BROWSE
? RECNO(), VELAFOUND(), EOF(), SET('NEAR')
* EXACT on: only a whole key matches (trailing blanks aside).
SET NEAR OFF
SET EXACT ON
=VELAINIT("U")
GO TOP
KEYBOARD "smit"
BROWSE
? RECNO(), VELAFOUND()
KEYBOARD "h"
BROWSE
? RECNO(), VELAFOUND()
