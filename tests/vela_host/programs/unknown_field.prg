USE customers
? "before"
INDEX ON UPPER(NAME) TAG NAME
? "never printed"
