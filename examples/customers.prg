* The sample table of customers, browsed with the incremental search.
*   in the terminal:   vela-host customers.prg   (Esc ends the browse)
*   without one:       vela-host --batch customers.prg
* This file is in code page 850, as the table is.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) + UPPER(FIRST) TAG NAME
* A pause of more than 0.8 seconds between two keys starts the key afresh.
_VDBLCLICK = 0.8
* National letters in pairs of code page 850, lower case then upper case,
* for the library's case conversion (it knows only the letters A to Z by
* itself): the eight pairs that code page 437 has at the same places.
DIMENSION _VELAINTER(8, 2)
_VELAINTER(1, 1) = 129   && Å
_VELAINTER(1, 2) = 154   && ö
_VELAINTER(2, 1) = 130   && Ç
_VELAINTER(2, 2) = 144   && ê
_VELAINTER(3, 1) = 132   && Ñ
_VELAINTER(3, 2) = 142   && é
_VELAINTER(4, 1) = 134   && Ü
_VELAINTER(4, 2) = 143   && è
_VELAINTER(5, 1) = 135   && á
_VELAINTER(5, 2) = 128   && Ä
_VELAINTER(6, 1) = 145   && ë
_VELAINTER(6, 2) = 146   && í
_VELAINTER(7, 1) = 148   && î
_VELAINTER(7, 2) = 153   && ô
_VELAINTER(8, 1) = 164   && §
_VELAINTER(8, 2) = 165   && •
* Upper case, no prefix, and the typed key shown after the label "Name:".
=VELAINIT("U", "", "Name:")
* Typed ahead: "mÅ" finds the first MÅller; after a pause, "Üng" finds
* the first èngstrîm.
KEYBOARD "mÅ{PAUSE 1}Üng"
BROWSE TITLE "Customers"
? VELASEARCH(), RECNO(), LAST, FIRST
=VELACANC()
