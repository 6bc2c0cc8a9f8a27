/* Case modes, the key prefix, the key length and calc keys: the key the library builds
   from what is typed, and the record the seek in a real CDX order lands on. */

#include "inkey.ch"

PROCEDURE Main()
   LOCAL aCase, aWant, bKey, nBefore, cMode, cLabel, nLength

   OpenSample()
   INDEX ON FIELD->LAST TAG ASTYPED TO customers
   INDEX ON Lower( FIELD->LAST ) TAG LOWER TO customers
   INDEX ON Str( FIELD->CUSTNO, 8 ) TAG CUSTNO TO customers
   Check( "loaded", VelaLoad(), .T. )

   /* order, VelaInit's case and prefix, typed, key, expected key expression */
   FOR EACH aCase IN { ;
         { "LAST", "U", "", "smi", "SMI", NIL }, ;
         { "ASTYPED", "A", "", "Smy", "Smy", {|| FIELD->LAST } }, ;
         { "ASTYPED", "A", "", "smy", "smy", {|| FIELD->LAST } }, ;
         { "ASTYPED", "P", "", "van d", "Van D", {|| FIELD->LAST } }, ;
         { "ASTYPED", "P", "", "mac", "Mac", {|| FIELD->LAST } }, ;
         { "LOWER", "L", "", "WIL", "wil", {|| Lower( FIELD->LAST ) } }, ;
         { "LAST", "U", "SM", "y", "SMY", NIL }, ;
         { "LAST", "U", "T", "ay", "TAY", NIL } }
      SET ORDER TO TAG ( aCase[ 1 ] )
      GO TOP
      VelaInit( aCase[ 2 ], aCase[ 3 ], "Seek:" )
      nBefore := RecNo()
      Typed( aCase[ 4 ] )
      aWant := FirstAtOrAfter( aCase[ 5 ], aCase[ 6 ] )
      Check( aCase[ 2 ] + " " + aCase[ 4 ] + " key", VelaSearch(), aCase[ 5 ] )
      Check( aCase[ 2 ] + " " + aCase[ 4 ] + " record", RecNo(), iif( aWant[ 2 ], aWant[ 1 ], nBefore ) )
      Check( aCase[ 2 ] + " " + aCase[ 4 ] + " found", VelaFound(), aWant[ 2 ] )
      VelaCanc()
   NEXT

   /* Parameters by reference (@var) load as the host loads them. */
   SET ORDER TO TAG LAST
   cMode := "U"
   cLabel := "Seek:"
   nLength := 4
   VelaInit( @cMode, "", @cLabel )
   VelaPers( "keylen", @nLength )
   Typed( "wilson" )
   Check( "by reference: mode and key length", VelaSearch(), "WILS" )
   Check( "by reference: variables unchanged", cMode + cLabel + Str( nLength, 1 ), "USeek:4" )
   VelaPers( "standard" )
   VelaCanc()

   /* The key length: keys stop growing at it. */
   SET ORDER TO TAG LAST
   VelaInit( "U" )
   VelaPers( "keylen", 3 )
   Typed( "smyth" )
   Check( "keylen 3", VelaSearch(), "SMY" )
   VelaPers( "standard" )
   VelaCanc()

   /* Calc keys: right-justified in the key length, as STR() writes numbers. */
   SET ORDER TO TAG CUSTNO
   bKey := {|| Str( FIELD->CUSTNO, 8 ) }
   VelaInit( "A" )
   VelaPers( "keylen", 8 )
   VelaPers( "calc" )
   /* typed, key; a key that is not found leaves the record where it was */
   FOR EACH aCase IN { { "100012", "  100012" }, { "102999", "  102999" }, { "100", "     100" } }
      nBefore := RecNo()
      Typed( "{CTRL+Y}" + aCase[ 1 ] )
      aWant := FirstAtOrAfter( aCase[ 2 ], bKey )
      Check( "calc " + aCase[ 1 ] + " key", VelaSearch(), aCase[ 2 ] )
      Check( "calc " + aCase[ 1 ] + " record", RecNo(), iif( aWant[ 2 ], aWant[ 1 ], nBefore ) )
      Check( "calc " + aCase[ 1 ] + " found", VelaFound(), aWant[ 2 ] )
   NEXT
   Check( "calc cases found", FirstAtOrAfter( "  100012", bKey )[ 2 ], .T. )
   VelaPers( "standard" )
   VelaCanc()

   Summary( "modes" )
   RETURN
