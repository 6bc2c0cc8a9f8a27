/* Suspended, the keys go to the browse (Esc closes it); resumed, they search again. */
REQUEST DBFCDX

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   VelaInit( "U" )
   VelaSusp()
   VelaKeyboard( "smi{ESC}bak" )
   VelaBrowse()
   ? FIELD->LAST, "[" + VelaSearch() + "]"
   VelaGo()
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaCanc()
   RETURN
