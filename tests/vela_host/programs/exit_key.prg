* The exit key (_VEXITKEY, here F2) ends the search, and the browse closes as on Ctrl+W.
USE customers
INDEX ON UPPER(LAST) TAG LAST
_VEXITKEY = 316
=VELAINIT("U")
KEYBOARD "smi{F2}bak"
BROWSE
? RECNO(), VELASEARCH()
* The keys after it wait for the next browse; no search runs, so they move nothing.
BROWSE
? RECNO(), VELASEARCH()
