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
   VelaKeyboard( "102345" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]", VelaFound(), FIELD->CUSTNO
   VelaKeyboard( "{BACKSPACE}{BACKSPACE}99" )
   VelaBrowse()
   ? "[" + VelaSearch() + "]", VelaFound(), FIELD->CUSTNO
   VelaCanc()
   VelaPers( "standard" )
   VelaPers( "keylen", 250 )
   RETURN
