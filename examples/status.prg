* The version, the about box, and the last seek.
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
