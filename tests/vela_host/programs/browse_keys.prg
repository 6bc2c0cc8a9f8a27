* What the library passes on, the browse does: the arrows, PgUp/PgDn and Home/End move
* the pointer in the current order.
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
KEYBOARD "smi{DNARROW}"
BROWSE
? RECNO()
KEYBOARD "{DNARROW}{UPARROW}{UPARROW}"
BROWSE
? RECNO()
KEYBOARD "{END}{DNARROW}"
BROWSE
? RECNO(), EOF()
KEYBOARD "{HOME}{PGDN}"
BROWSE
? RECNO()
KEYBOARD "{PGUP}"
BROWSE
? RECNO()
* Ctrl+Q: the library passes it on (its modifiers are Ctrl's alone); the browse closes,
* and the search goes on in the next one.
KEYBOARD "{CTRL+Q}{CTRL+Y}bak"
BROWSE
? RECNO(), VELASEARCH()
BROWSE
? RECNO(), VELASEARCH()
* Esc ends the search and closes the browse; the keys after it move nothing.
KEYBOARD "{ESC}{CTRL+Y}smi"
BROWSE
BROWSE
? RECNO(), VELASEARCH()
