/* The four case modes: upper case on an UPPER() order, proper and as typed on the names
   as they are, lower case on a LOWER() order. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG ULAST TO customers
   VelaInit( "U" )
   VelaKeyboard( "mor" )
   VelaBrowse()
   ? FIELD->LAST, "U:", VelaSearch()
   INDEX ON FIELD->LAST TAG LAST TO customers
   VelaInit( "P" )
   VelaKeyboard( "mOR" )
   VelaBrowse()
   ? FIELD->LAST, "P:", VelaSearch()
   VelaInit( "A" )
   VelaKeyboard( "mor" )
   VelaBrowse()
   ? FIELD->LAST, "A:", VelaSearch(), VelaFound()
   INDEX ON Lower( FIELD->LAST ) TAG LLAST TO customers
   VelaInit( "L" )
   VelaKeyboard( "MOR" )
   VelaBrowse()
   ? FIELD->LAST, "L:", VelaSearch()
   VelaCanc()
   RETURN
