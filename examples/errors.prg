* The library's errors. The host shows each in its error box; here each
* prints on a line of its own, and the program goes on.
SET LIBRARY TO vela50
=VELAINIT("X")
=VELAINIT("U", "", "", "", "")
=VELAINIT(1)
=VELAPERS()
=VELAPERS('bogus')
=VELAPERS('keylen', 251)
=VELAPERS('keylen', 0)
=VELAPERS('keylen', 10.0)
=VELAPERS('keylen')
* A _VELAINTER of the wrong shape is found out at the first converted
* character.
USE customers
INDEX ON UPPER(LAST) TAG LAST
DIMENSION _VELAINTER(4)
=VELAINIT("U")
KEYBOARD "s"
BROWSE
DIMENSION _VELAINTER(2, 3)
=VELAINIT("U")
KEYBOARD "s"
BROWSE
RELEASE _VELAINTER
