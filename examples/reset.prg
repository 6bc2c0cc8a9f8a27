* The key starts afresh after a pause longer than _VDBLCLICK seconds, or on
* Ctrl+Y.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
_VDBLCLICK = 0.5
=VELAINIT("U")
* 0.3 seconds is shorter than 0.5: "smi" and "t" make one key.
KEYBOARD "smi{PAUSE 0.3}t"
BROWSE
? LAST, VELASEARCH()
* 1 second is longer: "bak" is a new key.
KEYBOARD "{PAUSE 1}bak"
BROWSE
? LAST, VELASEARCH()
* Ctrl+Y starts afresh at once.
KEYBOARD "{CTRL+Y}kin"
BROWSE
? LAST, VELASEARCH()
=VELACANC()
