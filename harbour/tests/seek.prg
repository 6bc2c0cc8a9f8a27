/* NEAR and EXACT. A key that is not found: with NEAR (SET SOFTSEEK) on the record is
   the next higher key's, with it off the record goes back to where it was before the
   keystroke. With EXACT ON only a whole key is found (trailing blanks aside), though
   Harbour's CDX seek matches a prefix. The expected record follows that rule keystroke
   by keystroke over a scan of the table. */

PROCEDURE Main()
   LOCAL aCase, aWant, cWhat

   OpenSample()
   Check( "loaded", VelaLoad(), .T. )

   /* typed, SOFTSEEK, EXACT */
   FOR EACH aCase IN { ;
         { "smi", .F., .F. }, { "smz", .F., .F. }, { "smz", .T., .F. }, ;
         { "smith", .F., .T. }, { "smit", .F., .T. }, { "smit", .T., .T. }, ;
         { "zzz", .T., .F. }, { "smythe", .T., .T. } }
      SET SOFTSEEK ( aCase[ 2 ] )
      GO TOP
      aWant := Expected( Upper( aCase[ 1 ] ), aCase[ 2 ], aCase[ 3 ] )
      SET EXACT ( aCase[ 3 ] )
      VelaInit( "U" )
      Typed( aCase[ 1 ] )
      SET EXACT OFF
      cWhat := aCase[ 1 ] + " near " + hb_ValToExp( aCase[ 2 ] ) + " exact " + hb_ValToExp( aCase[ 3 ] )
      Check( cWhat + " found", VelaFound(), aWant[ 2 ] )
      Check( cWhat + " record", RecNo(), aWant[ 1 ] )
      VelaCanc()
   NEXT
   SET SOFTSEEK OFF

   Summary( "seek" )
   RETURN

/* { nRecord, lFound } after typing cTyped from the current record, by the host's rule. */
STATIC FUNCTION Expected( cTyped, lNear, lExact )
   LOCAL nRecord := RecNo(), lFound := .F., i, aAt, nSaved := RecNo()
   FOR i := 1 TO Len( cTyped )
      aAt := FirstAtOrAfter( Left( cTyped, i ) )
      lFound := aAt[ 2 ]
      IF lFound .AND. lExact
         GO ( aAt[ 1 ] )
         lFound := RTrim( Upper( FIELD->LAST ) ) == Left( cTyped, i )
         GO ( nSaved )
      ENDIF
      DO CASE
      CASE lFound
         nRecord := aAt[ 1 ]
      CASE lNear
         nRecord := iif( aAt[ 1 ] == 0, LastRec() + 1, aAt[ 1 ] )
      ENDCASE
   NEXT
   RETURN { nRecord, lFound }
