* Typing moves the pointer to the first record whose key starts with the typed text.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
? RECNO()
=VELAINIT("U")
KEYBOARD "smi"
BROWSE
? RECNO(), VELASEARCH(), VELAFOUND()
* A key that matches nothing puts the pointer back where it was (NEAR is off).
KEYBOARD "x"
BROWSE
? RECNO(), VELASEARCH(), VELAFOUND()
* Backspace shortens the key and seeks again.
KEYBOARD "{BACKSPACE}{BACKSPACE}{BACKSPACE}"
BROWSE
? RECNO(), VELASEARCH(), VELAFOUND()
* Down to the empty key, which every record starts with; no further.
KEYBOARD "{BACKSPACE}{BACKSPACE}"
BROWSE
? RECNO(), "[" + VELASEARCH() + "]", VELAFOUND()
