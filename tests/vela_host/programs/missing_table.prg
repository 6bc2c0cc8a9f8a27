* A table that cannot be opened is an error; the program goes on with its next line.
? "before"
USE nosuch
? "after", RECNO()
