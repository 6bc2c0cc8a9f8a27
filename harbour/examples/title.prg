/* The title filter: the search works only in the browse titled "Customers". */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   VelaInit( "U", "", "", "Customers" )
   VelaKeyboard( "smi" )
   VelaBrowse( "Customers" )
   ? FIELD->LAST, VelaSearch()
   VelaKeyboard( "bak" )
   VelaBrowse( "Orders" )
   ? FIELD->LAST, VelaSearch()
   VelaCanc()
   RETURN
