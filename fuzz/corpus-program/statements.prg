SET LIBRARY TO
set libr to vela50
STORE 0 TO a, _VEXITKEY
GOTO 1
NOTE a comment
? .Y., .n., .T.
x = 1 + ;
  2 + ; && goes on
  3
DIMENSION _VELAINTER(0, 2)
KEYBOARD "ab{CTRL+Y}{PAUSE 0.5}"
SET EXAC ON
BROW TITL "t"
