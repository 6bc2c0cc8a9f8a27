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
   /* VelaBrowse() without a title has the alias as its title, in upper case:
      "Customers" is not "CUSTOMERS", so nothing is sought there either. */
   VelaKeyboard( "kin" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaInit( "U", "", "", "CUSTOMERS" )
   VelaKeyboard( "kin" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaCanc()
   RETURN
