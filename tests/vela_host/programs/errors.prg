* The library's user errors show as the host's error box shows them, and the program
* goes on with its next line.
=VELAPERS('bogus')
=VELAPERS()
=VELAINIT("X")
? "still running"
* The statement ends at the error: nothing of it is printed.
? "not printed", VELAPERS('Calc ')
* _VELAINTER must have two dimensions and two columns; the first converted character
* finds out, and the search ends.
USE customers
INDEX ON UPPER(LAST) TAG LAST
DIMENSION _VELAINTER(2, 3)
=VELAINIT("U")
KEYBOARD "smi"
BROWSE
? RECNO(), "[" + VELASEARCH() + "]"
DIMENSION _VELAINTER(4)
=VELAINIT("U")
KEYBOARD "smi"
BROWSE
? RECNO()
* In case mode A nothing is converted, so the array is not looked at.
=VELAINIT("A")
KEYBOARD "SMI"
BROWSE
? RECNO(), VELASEARCH()
