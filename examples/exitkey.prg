* An exit key of your own: F2 (key code 316) ends the search, and the
* browse closes as on Ctrl+W.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
_VEXITKEY = 316
=VELAINIT("U")
KEYBOARD "smi{F2}bak"
BROWSE
? LAST, VELASEARCH()
* The search has ended: the keys left over move nothing in the next browse.
BROWSE
? LAST, VELASEARCH()
