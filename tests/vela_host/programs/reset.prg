* Ctrl+Y, and a pause longer than the reset interval, start the key afresh.
USE customers
INDEX ON UPPER(LAST) TAG LAST
_VDBLCLICK = 0.5
=VELAINIT("U")
KEYBOARD "smi{CTRL+Y}bak"
BROWSE
? RECNO(), VELASEARCH()
* 0.3 seconds is shorter than _VDBLCLICK: the key goes on.
KEYBOARD "{CTRL+Y}smi{PAUSE 0.3}t"
BROWSE
? RECNO(), VELASEARCH()
* 1 second is longer: the key starts afresh.
KEYBOARD "{CTRL+Y}smi{PAUSE 1}bak"
BROWSE
? RECNO(), VELASEARCH()
* Without _VDBLCLICK the host's _DBLCLICK is the interval.
RELEASE _VDBLCLICK
_DBLCLICK = 2
=VELAINIT("U")
KEYBOARD "smi{PAUSE 1}t"
BROWSE
? RECNO(), VELASEARCH()
KEYBOARD "{PAUSE 2.5}bak"
BROWSE
? RECNO(), VELASEARCH()
