* What vela-host starts with, and how ? prints what it is given.
? SET('TALK'), SET('BELL'), SET('NEAR'), SET('EXACT'), _DBLCLICK
? VELAVERS(), VELAFOUND(), "[" + VELASEARCH() + "]", EVENTHANDLER()
=VELAABOUT()
? 1.50, 10, -3, 2.5 + 1, "a" + 'b' + [c], .T., .F.
? STR(2.5), STR(-2.5, 4), STR(1234567, 4), CHR(65) + CHR(66)
? ROW(), COL(), WCOL()
USE customers
? RECNO(), RECCOUNT(), CUSTNO, BALANCE, SINCE, ACTIVE, DTOS(SINCE), EOF(), FOUND()
GO 3000
? RECNO(), CUSTNO
