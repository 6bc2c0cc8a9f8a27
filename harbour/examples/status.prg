/* The version, the about box (an Alert() here), and the result of the last seek after
   the search has ended. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   ? VelaVers()
   VelaAbout()
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   VelaInit( "U" )
   VelaKeyboard( "kin" )
   VelaBrowse()
   VelaCanc()
   ? VelaSearch(), VelaFound()
   RETURN
