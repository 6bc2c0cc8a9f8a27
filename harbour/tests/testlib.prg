/* What the package's tests share: checks that count, typing ahead through Inkey(), the
   sample table under DBFCDX, and the record the host should find, by a scan of the
   table that does not use the index. */

#include "inkey.ch"

REQUEST DBFCDX

STATIC s_nPassed := 0
STATIC s_nFailed := 0

PROCEDURE Check( cWhat, xGot, xWant )
   IF ValType( xGot ) == ValType( xWant ) .AND. xGot == xWant
      s_nPassed++
   ELSE
      s_nFailed++
      OutErr( "FAIL " + cWhat + ": got " + hb_ValToExp( xGot ) + ", want " + hb_ValToExp( xWant ) + hb_eol() )
   ENDIF
   RETURN

PROCEDURE Summary( cName )
   OutErr( cName + ": " + hb_ntos( s_nPassed ) + " passed, " + hb_ntos( s_nFailed ) + " failed" + hb_eol() )
   ErrorLevel( iif( s_nFailed > 0 .OR. s_nPassed == 0, 1, 0 ) )
   RETURN

/* Types the labels ahead and reads keys with Inkey( 0 ) until Esc; gives the keys the
   program got, Esc included. */
FUNCTION Typed( cLabels, nMask )
   LOCAL aKeys := {}, nKey
   VelaKeyboard( cLabels )
   DO WHILE .T.
      nKey := iif( nMask == NIL, Inkey( 0 ), Inkey( 0, nMask ) )
      AAdd( aKeys, nKey )
      IF hb_keyStd( nKey ) == K_ESC .OR. Len( aKeys ) > 500
         EXIT
      ENDIF
   ENDDO
   RETURN aKeys

/* The sample table, opened under DBFCDX and ordered on UPPER( LAST ). */
PROCEDURE OpenSample()
   rddSetDefault( "DBFCDX" )
   USE customers EXCLUSIVE
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO customers
   GO TOP
   RETURN

/* The record whose key (bKey, default Upper( LAST )) is the first at or after cKey in
   key order (ties by record number), found by a scan: { nRecord, lStartsWithKey };
   { 0, .F. } past the last key. */
FUNCTION FirstAtOrAfter( cKey, bKey )
   LOCAL nBest := 0, cBest, cThis, nSaved := RecNo(), nOrder := IndexOrd()
   hb_default( @bKey, {|| Upper( FIELD->LAST ) } )
   SET ORDER TO 0
   GO TOP
   DO WHILE ! Eof()
      cThis := Eval( bKey )
      IF Left( cThis, Len( cKey ) ) >= cKey .AND. ( nBest == 0 .OR. cThis < cBest )
         nBest := RecNo()
         cBest := cThis
      ENDIF
      SKIP
   ENDDO
   SET ORDER TO ( nOrder )
   GO ( nSaved )
   RETURN { nBest, nBest != 0 .AND. Left( cBest, Len( cKey ) ) == cKey }

/* Where Windows rightly differs: a module name gets .dll there, .so on Linux. */
FUNCTION ModuleExt()
#ifdef __PLATFORM__WINDOWS
   RETURN ".dll"
#else
   RETURN ".so"
#endif

/* Extended codes as { value, flags } pairs, for comparing. */
FUNCTION ExtPairs( aKeys )
   LOCAL aPairs := {}, nKey
   FOR EACH nKey IN aKeys
      AAdd( aPairs, { hb_keyVal( nKey ), hb_keyMod( nKey ) } )
   NEXT
   RETURN aPairs
