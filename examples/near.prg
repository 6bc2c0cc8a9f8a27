* A key that is not found: with NEAR off the record pointer goes back to
* where it was (after the bell, with BELL on); with NEAR on it stays on the
* next key above.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
KEYBOARD "smix"
BROWSE
? LAST, VELASEARCH(), VELAFOUND()
* The library reads NEAR when the search starts.
SET NEAR ON
=VELAINIT("U")
KEYBOARD "smix"
BROWSE
? LAST, VELASEARCH(), VELAFOUND()
SET NEAR OFF
=VELACANC()
