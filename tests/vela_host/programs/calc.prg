* Calc keys: the key is right-justified to the key length before each seek, as a
* numeric index's keys are.
USE customers
INDEX ON STR(CUSTNO, 10) TAG CUSTNO
? RECNO(), CUSTNO
=VELAPERS('calc')
=VELAPERS('keylen', 10)
=VELAINIT("A")
KEYBOARD "100041"
BROWSE
? RECNO(), CUSTNO, "[" + VELASEARCH() + "]", VELAFOUND()
* Backspace works on the key as typed, not on the padding.
KEYBOARD "{BACKSPACE}7"
BROWSE
? RECNO(), CUSTNO, "[" + VELASEARCH() + "]"
* The key length is an integer from 1 to 250.
=VELAPERS('keylen', 251)
=VELAPERS('keylen', 0)
* 10.0 is a number, not an integer: error 901, and the search ends.
=VELAPERS('keylen', 10.0)
KEYBOARD "{CTRL+Y}100001"
BROWSE
? RECNO(), "[" + VELASEARCH() + "]"
