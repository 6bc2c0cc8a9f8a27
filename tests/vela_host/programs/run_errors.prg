* Every run-time error shows with its place and the program goes on with its next
* line; the exit status is 1 at the end.
BROWSE
=VELAFOO()
? CHR(300)
? STR("a")
USE customers
GO 5000
SET ORDER TO nosuch
INDEX ON CUSTNO TAG CUSTNO
? "still here", RECNO()
