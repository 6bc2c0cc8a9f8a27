* The case modes. The index decides which one fits: keys stored in upper
* case want "U", keys stored as written want "P" or "A".
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG ULAST
=VELAINIT("U")
KEYBOARD "mor"
BROWSE
? LAST, "U:", VELASEARCH()
* LAST as stored, "Moreau": proper case makes "mOR" the key "Mor".
INDEX ON LAST TAG LAST
=VELAINIT("P")
KEYBOARD "mOR"
BROWSE
? LAST, "P:", VELASEARCH()
* As typed: the key is exactly what was typed, so "mor" is not found and
* the record pointer goes back to where it was.
=VELAINIT("A")
KEYBOARD "mor"
BROWSE
? LAST, "A:", VELASEARCH(), VELAFOUND()
INDEX ON LOWER(LAST) TAG LLAST
=VELAINIT("L")
KEYBOARD "MOR"
BROWSE
? LAST, "L:", VELASEARCH()
=VELACANC()
