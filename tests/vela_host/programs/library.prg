* A program with SET LIBRARY TO has no library until that line runs: VELAVERS() is
* not a function yet.
? VELAVERS()
SET LIBRARY TO vela50
? VELAVERS()
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
KEYBOARD "smi"
BROWSE
? RECNO(), VELASEARCH()
* Loaded again: the library's close ran first, so no search runs and the keys only
* reach the browse.
SET LIBRARY TO vela50
KEYBOARD "jo"
BROWSE
? RECNO(), "[" + VELASEARCH() + "]"
* Released: its functions are gone.
SET LIBRARY TO
? VELAVERS()
* A path, relative to the current folder (the sample's, beside vela-host's).
SET LIBRARY TO ../vela50
? VELAVERS()
