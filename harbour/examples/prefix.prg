/* A prefix: the city is fixed, the typed part finds the name within it. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON FIELD->CITY + FIELD->LAST TAG CITYLAST TO customers
   VelaInit( "P", "Paris               " )
   VelaKeyboard( "mor" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]"
   ? FIELD->LAST, FIELD->CITY, RecNo()
   VelaKeyboard( "{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{CTRL+Y}k" )
   VelaBrowse()
   ? FIELD->LAST, FIELD->CITY, RecNo()
   VelaCanc()
   RETURN
