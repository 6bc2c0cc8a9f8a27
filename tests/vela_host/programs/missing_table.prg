? "before"
USE nosuch
? "never printed"
