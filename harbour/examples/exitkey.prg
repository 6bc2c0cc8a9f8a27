/* An exit key of your own (_VEXITKEY, here F2) ends the search, and the browse closes
   as on Ctrl+W; the keys after it wait for the next browse, where no search runs. */
REQUEST DBFCDX

MEMVAR _VEXITKEY

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   PUBLIC _VEXITKEY := 316
   VelaInit( "U" )
   VelaKeyboard( "smi{F2}bak" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   RETURN
