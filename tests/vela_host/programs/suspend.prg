* VELASUSP: every key reaches the browse, Esc too, and the search stays. VELAGO resumes it.
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
=VELASUSP()
KEYBOARD "smi{ESC}bak"
BROWSE
? RECNO(), "[" + VELASEARCH() + "]"
=VELAGO()
BROWSE
? RECNO(), VELASEARCH()
