/* NEAR: a key that is not found leaves the record where the last found key put it,
   or with SET SOFTSEEK ON (the host's NEAR) moves to the next higher key. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   VelaInit( "U" )
   VelaKeyboard( "smix" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch(), VelaFound()
   SET SOFTSEEK ON
   VelaInit( "U" )
   VelaKeyboard( "smix" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch(), VelaFound()
   SET SOFTSEEK OFF
   VelaCanc()
   RETURN
