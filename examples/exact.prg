* SET EXACT is the host's own: with it ON a seek finds only a whole index
* key, so a partly typed key finds nothing and the record pointer goes back
* (after the bell, with BELL on).
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
SET EXACT ON
=VELAINIT("U")
KEYBOARD "smi"
BROWSE
? LAST, VELASEARCH(), VELAFOUND()
* Only the whole name is found (the blanks that fill the index key aside).
KEYBOARD "th"
BROWSE
? LAST, VELASEARCH(), VELAFOUND()
* The host's seek reads EXACT each time: with it OFF, as the host starts,
* the partial key finds the first name that begins with it.
SET EXACT OFF
KEYBOARD "{CTRL+Y}smi"
BROWSE
? LAST, VELASEARCH(), VELAFOUND()
=VELACANC()
