/* SET EXACT ON: a seek finds only a whole key, so a partly typed key finds nothing and
   the record pointer goes back. The package's seek keeps the host's rule. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   SET EXACT ON
   VelaInit( "U" )
   VelaKeyboard( "smi" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch(), VelaFound()
   VelaKeyboard( "th" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch(), VelaFound()
   SET EXACT OFF
   VelaKeyboard( "{CTRL+Y}smi" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch(), VelaFound()
   VelaCanc()
   RETURN
