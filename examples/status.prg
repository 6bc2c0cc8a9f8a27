* The version, the about box, and the last seek.
SET LIBRARY TO vela50
? VELAVERS()
=VELAABOUT()
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
KEYBOARD "kin"
BROWSE
=VELACANC()
* Both still tell of the last seek after the search has ended.
? VELASEARCH(), VELAFOUND()
