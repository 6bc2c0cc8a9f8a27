/* The title filter: the search works only in the browse titled "Customers". A browse
   without a title has the work area's alias as its title, in upper case. */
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
   VelaKeyboard( "kin" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaInit( "U", "", "", "CUSTOMERS" )
   VelaKeyboard( "kin" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaCanc()
   RETURN
