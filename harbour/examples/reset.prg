/* The pause and Ctrl+Y: a pause shorter than _VDBLCLICK keeps the key, a longer one
   starts a new key, Ctrl+Y clears it. */
REQUEST DBFCDX

MEMVAR _VDBLCLICK

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   PUBLIC _VDBLCLICK := 0.5
   VelaInit( "U" )
   VelaKeyboard( "smi{PAUSE 0.3}t" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaKeyboard( "{PAUSE 1}bak" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaKeyboard( "{CTRL+Y}kin" )
   VelaBrowse()
   ? FIELD->LAST, VelaSearch()
   VelaCanc()
   RETURN
