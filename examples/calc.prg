* A numeric index: the keys are numbers made into text, right-justified.
* The calc key type right-justifies the typed key the same way before each
* seek.
SET LIBRARY TO vela50
USE customers
INDEX ON STR(CUSTNO, 10) TAG CUSTNO
=VELAPERS('calc')
=VELAPERS('keylen', 10)
=VELAINIT("A")
* Only a whole number is found: the digits before the last make numbers the
* index does not hold, so each is a seek that fails, and the record pointer
* goes back to where it was (after the bell, with BELL on).
GO 5
KEYBOARD "10234"
BROWSE
? "[" + VELASEARCH() + "]", VELAFOUND(), CUSTNO
KEYBOARD "5"
BROWSE
? "[" + VELASEARCH() + "]", VELAFOUND(), CUSTNO
* Backspace shortens the key as typed, not the padding.
KEYBOARD "{BACKSPACE}{BACKSPACE}99"
BROWSE
? "[" + VELASEARCH() + "]", VELAFOUND(), CUSTNO
=VELACANC()
* Back to keys as typed, as long as the library allows.
=VELAPERS('standard')
=VELAPERS('keylen', 250)
