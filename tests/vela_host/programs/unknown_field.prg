* An unknown field in an index key is an error; no index is made and the program goes
* on with its next line, in record order.
USE customers
? "before"
INDEX ON UPPER(NAME) TAG NAME
? "after", RECNO()
