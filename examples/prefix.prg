* A prefix: the key always starts with it, and the typed characters follow.
* Here the index holds the city (20 characters wide) before the name, and
* the prefix picks the city, so typing searches the customers of Paris
* only.
SET LIBRARY TO vela50
USE customers
INDEX ON CITY + LAST TAG CITYLAST
* Proper case: the first typed character, and any after a space, in upper
* case.
=VELAINIT("P", "Paris               ")
KEYBOARD "mor"
BROWSE
? "[" + VELASEARCH() + "]"
? LAST, CITY, RECNO()
* Backspace never takes the prefix away, and neither does Ctrl+Y.
KEYBOARD "{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{CTRL+Y}k"
BROWSE
? LAST, CITY, RECNO()
=VELACANC()
