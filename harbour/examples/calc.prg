/* Calc keys on a numeric order: the typed digits right-justified in the key length. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Str( FIELD->CUSTNO, 10 ) TAG CUSTNO TO customers
   VelaPers( "calc" )
   VelaPers( "keylen", 10 )
   VelaInit( "A" )
   /* Only a whole number is found: the digits before the last make numbers the order
      does not hold, so each is a seek that fails and the record stays where it was. */
   GO 5
   VelaKeyboard( "10234" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]", VelaFound(), FIELD->CUSTNO
   VelaKeyboard( "5" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]", VelaFound(), FIELD->CUSTNO
   VelaKeyboard( "{BACKSPACE}{BACKSPACE}99" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]", VelaFound(), FIELD->CUSTNO
   VelaCanc()
   VelaPers( "standard" )
   VelaPers( "keylen", 250 )
   RETURN
