* The sample table of customers, browsed with the incremental search.
*   in the terminal:   vela-host customers.prg   (Esc ends the browse)
*   without one:       vela-host --batch customers.prg
* This file is in code page 850, as the table is.
SET LIBRARY TO vela50
USE customers
INDEX ON UPPER(LAST) + UPPER(FIRST) TAG NAME
* A pause of more than 0.8 seconds between two keys starts the key afresh.
_VDBLCLICK = 0.8
* The national letters of the sample's names in pairs of code page 850,
* lower case then upper case, for the library's case conversion (it knows
* only the letters A to Z by itself).
DIMENSION _VELAINTER(17, 2)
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
_VELAINTER(6, 1) = 136   && à
_VELAINTER(6, 2) = 210   && “
_VELAINTER(7, 1) = 137   && â
_VELAINTER(7, 2) = 211   && ”
_VELAINTER(8, 1) = 138   && ä
_VELAINTER(8, 2) = 212   && ‘
_VELAINTER(9, 1) = 145   && ë
_VELAINTER(9, 2) = 146   && í
_VELAINTER(10, 1) = 148  && î
_VELAINTER(10, 2) = 153  && ô
_VELAINTER(11, 1) = 155  && õ
_VELAINTER(11, 2) = 157  && ù
_VELAINTER(12, 1) = 160  && †
_VELAINTER(12, 2) = 181  && µ
_VELAINTER(13, 1) = 161  && °
_VELAINTER(13, 2) = 214  && ÷
_VELAINTER(14, 1) = 162  && ¢
_VELAINTER(14, 2) = 224  && ‡
_VELAINTER(15, 1) = 163  && £
_VELAINTER(15, 2) = 233  && È
_VELAINTER(16, 1) = 164  && §
_VELAINTER(16, 2) = 165  && •
_VELAINTER(17, 1) = 231  && Á
_VELAINTER(17, 2) = 232  && Ë
* Upper case, no prefix, and the typed key shown after the label "Name:".
=VELAINIT("U", "", "Name:")
* Typed ahead: "mÅ" finds the first MÅller; after a pause, "õde" finds
* ùdegÜrd.
KEYBOARD "mÅ{PAUSE 1}õde"
BROWSE TITLE "Customers"
? VELASEARCH(), RECNO(), LAST, FIRST
=VELACANC()
