* VELASUSP: every key reaches the browse, Esc included, and the search
* stays. VELAGO resumes it.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
=VELAINIT("U")
=VELASUSP()
KEYBOARD "smi{ESC}bak"
BROWSE
? LAST, "[" + VELASEARCH() + "]"
=VELAGO()
BROWSE
? LAST, VELASEARCH()
=VELACANC()
