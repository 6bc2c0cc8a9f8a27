/* A first program: the sample ordered on UPPER(LAST), the search started, three keys
   typed ahead, and where the browse stopped. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   VelaInit( "U", "", "Name:" )
   VelaKeyboard( "smi" )
   VelaBrowse()
   ? FIELD->LAST, RecNo(), VelaSearch(), VelaFound()
   VelaCanc()
   RETURN
