/* The library's errors as Harbour runtime errors of subsystem VELA, each caught here
   with BEGIN SEQUENCE and its description printed. */
REQUEST DBFCDX

MEMVAR _VELAINTER

PROCEDURE Main()
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   Try( {|| VelaInit( "X" ) } )
   Try( {|| VelaInit( "U", "", "", "", "" ) } )
   Try( {|| VelaInit( 1 ) } )
   Try( {|| VelaPers() } )
   Try( {|| VelaPers( "bogus" ) } )
   Try( {|| VelaPers( "keylen", 251 ) } )
   Try( {|| VelaPers( "keylen", 0 ) } )
   Try( {|| VelaPers( "keylen", 10.0 ) } )
   Try( {|| VelaPers( "keylen" ) } )
   USE customers
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   PUBLIC _VELAINTER := Array( 4 )
   Try( {|| VelaInit( "U" ), VelaKeyboard( "s" ), VelaBrowse() } )
   _VELAINTER := Array( 2, 3 )
   Try( {|| VelaInit( "U" ), VelaKeyboard( "s" ), VelaBrowse() } )
   RELEASE _VELAINTER
   RETURN

STATIC PROCEDURE Try( bCall )
   LOCAL oError
   BEGIN SEQUENCE WITH {| e | Break( e ) }
      Eval( bCall )
   RECOVER USING oError
      ? oError:description
   END SEQUENCE
   RETURN
