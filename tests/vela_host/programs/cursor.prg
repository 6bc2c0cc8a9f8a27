* The cursor follows what ? prints: ? starts a new line and prints there, so ROW() is
* that line and COL() the column after the last character printed.
? ROW(), COL()
? "Inline here ->"
? ROW(), COL()
? ""
? ROW(), COL(), WCOL()
* The inline display starts at the cursor: after the text ? printed last.
USE customers
INDEX ON UPPER(LAST) TAG LAST
? "Inline here ->"
=VELAINIT("U", "", "*")
KEYBOARD "smi{ESC}"
BROWSE
? ROW(), COL(), VELASEARCH()
* On the window's last line (row 24) ? scrolls the window up: the cursor stays there.
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
?
? ROW(), COL()
