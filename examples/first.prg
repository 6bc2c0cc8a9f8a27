* A first program: the customers by name, searched as you type.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) TAG LAST
* Upper case; no prefix; the typed key shown in a small window after
* "Name:".
=VELAINIT("U", "", "Name:")
* Type "smi" (here typed ahead, so that the example runs by itself).
KEYBOARD "smi"
BROWSE
? LAST, RECNO(), VELASEARCH(), VELAFOUND()
=VELACANC()
