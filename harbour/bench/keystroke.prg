/* A benchmark, not a test: keystroke to record on a DBFCDX table, through the package's
   real key path (the inkey filter, the library, the seek in the CDX order). Prints the
   mean time per typed key over several rounds of words, each cleared with Ctrl+Y.
      keystroke TABLE.dbf [ROUNDS] */

#include "inkey.ch"

REQUEST DBFCDX

PROCEDURE Main( cTable, cRounds )
   LOCAL aWords := { "smith", "wright", "garcia", "van dyke", "o'brien", "moreau", "xylophone" }
   LOCAL nRounds := iif( Empty( cRounds ), 200, Val( cRounds ) )
   LOCAL nKeys := 0, nStart, nIndexMs, nMs, i, cWord, c

   rddSetDefault( "DBFCDX" )
   USE ( cTable ) EXCLUSIVE
   nStart := hb_MilliSeconds()
   INDEX ON Upper( FIELD->LAST ) TAG LAST TO ( hb_FNameExtSet( cTable, "" ) )
   nIndexMs := hb_MilliSeconds() - nStart
   IF ! VelaLoad()
      OutErr( "VelaLoad: " + VelaLoadError() + hb_eol() )
      ErrorLevel( 1 )
      RETURN
   ENDIF
   VelaInit( "U" )
   nStart := hb_MilliSeconds()
   FOR i := 1 TO nRounds
      FOR EACH cWord IN aWords
         hb_keyPut( K_CTRL_Y )
         FOR EACH c IN cWord
            hb_keyPut( Asc( c ) )
         NEXT
         nKeys += Len( cWord ) + 1
         DO WHILE Inkey() != 0 .OR. NextKey() != 0
         ENDDO
      NEXT
   NEXT
   nMs := hb_MilliSeconds() - nStart
   OutStd( hb_StrFormat( "%9d records: index %8d ms, %7d keys, %8.1f us a key (Harbour DBFCDX), last key %s", ;
      LastRec(), nIndexMs, nKeys, nMs * 1000 / nKeys, VelaSearch() ) + hb_eol() )
   VelaCanc()
   RETURN
