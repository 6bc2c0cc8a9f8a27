/* The exit key, the pause on the simulated clock (through Inkey(), never around it),
   suspend and resume, the title filter, the bell as SET BELL says. */

#include "inkey.ch"

MEMVAR _VEXITKEY, _VDBLCLICK

PROCEDURE Main()
   LOCAL aKeys, aCase, nBells

   OpenSample()
   Check( "loaded", VelaLoad(), .T. )

   /* The exit key (F2 here) ends the search and reaches the program as Ctrl+W. */
   PUBLIC _VEXITKEY := 316
   VelaInit( "U" )
   aKeys := Typed( "s{F2}x" )
   Check( "exit key out", hb_ValToExp( aKeys ), hb_ValToExp( { K_CTRL_W, Asc( "x" ), K_ESC } ) )
   RELEASE _VEXITKEY

   /* A pause longer than the reset interval starts a new key: _DBLCLICK is 0.5 s, then
      _VDBLCLICK when set. */
   FOR EACH aCase IN { ;
         { NIL, "sm{PAUSE 0.4}i", "SMI" }, ;
         { NIL, "sm{PAUSE 0.6}i", "I" }, ;
         { NIL, "sm{PAUSE 2}wi", "WI" }, ;
         { 1.5, "sm{PAUSE 1}i", "SMI" }, ;
         { 1.5, "sm{PAUSE 1.7}i", "I" } }
      IF aCase[ 1 ] != NIL
         PUBLIC _VDBLCLICK := aCase[ 1 ]
      ENDIF
      VelaInit( "U" )
      Typed( aCase[ 2 ] )
      Check( "pause " + aCase[ 2 ] + " " + hb_ValToExp( aCase[ 1 ] ), VelaSearch(), aCase[ 3 ] )
      VelaCanc()
      IF aCase[ 1 ] != NIL
         RELEASE _VDBLCLICK
      ENDIF
   NEXT

   /* Suspended, typed letters reach the program; resumed, they search again. */
   VelaInit( "U" )
   Typed( "sm" )
   VelaSusp()
   aKeys := Typed( "ab" )
   Check( "suspended keys out", hb_ValToExp( aKeys ), hb_ValToExp( { Asc( "a" ), Asc( "b" ), K_ESC } ) )
   Check( "suspended key kept", VelaSearch(), "SM" )
   VelaGo()
   aKeys := Typed( "i" )
   Check( "resumed keys out", hb_ValToExp( aKeys ), hb_ValToExp( { K_ESC } ) )
   Check( "resumed key", VelaSearch(), "SMI" )
   VelaCanc()

   /* The title filter: the search works only in the window of that title. */
   VelaTitle( "Customers" )
   VelaInit( "U", "", "Seek:", "Customers" )
   Typed( "wi" )
   Check( "title matches", VelaSearch(), "WI" )
   VelaTitle( "Orders" )
   aKeys := Typed( "x" )
   Check( "other title: key passes", hb_ValToExp( aKeys ), hb_ValToExp( { Asc( "x" ), K_ESC } ) )
   Check( "other title: key kept", VelaSearch(), "WI" )
   VelaCanc()
   VelaTitle( "" )

   /* The bell rings for a key not found (NEAR off) only with SET BELL ON at VelaInit()
      (Harbour starts with it OFF). */
   FOR EACH aCase IN { { .F., "smz", 0 }, { .T., "smz", 1 }, { .T., "smi", 0 }, { .T., "smzz", 2 } }
      SET BELL ( aCase[ 1 ] )
      nBells := __VelaBells()
      VelaInit( "U" )
      Typed( aCase[ 2 ] )
      Check( "bell " + hb_ValToExp( aCase[ 1 ] ) + " " + aCase[ 2 ], __VelaBells() - nBells, aCase[ 3 ] )
      VelaCanc()
   NEXT
   SET BELL OFF

   /* The library's window lies over the program's output: what the program writes
      beneath it stays beneath it, and shows when the window goes. */
   CLS
   @ 2, 56 SAY "BEFORE"
   VelaInit( "U", "", "Seek:" )
   Typed( "wi" )
   Check( "window over the output", ScreenText( 2, 56, 7 ), "Seek:WI" )
   @ 2, 56 SAY "REPAINT"
   Check( "window over a repaint", ScreenText( 2, 56, 7 ), "Seek:WI" )
   VelaCanc()
   Check( "under the removed window", ScreenText( 2, 56, 7 ), "REPAINT" )

   /* The label "*" shows the key at the cursor, on the screen. */
   CLS
   SetPos( 5, 10 )
   VelaInit( "U", "", "*" )
   Typed( "wil" )
   Check( "inline key at the cursor", ScreenText( 5, 10, 3 ), "WIL" )
   VelaCanc()

   /* Releasing the library closes it as the host does (VELACLOSE): the search ends
      and its window goes; keys then reach the program. */
   CLS
   @ 2, 56 SAY "BENEATH"
   VelaInit( "U", "", "Seek:" )
   Typed( "wi" )
   SET LIBRARY TO
   Check( "released: window gone", ScreenText( 2, 56, 7 ), "BENEATH" )
   VelaKeyboard( "w" )
   Check( "released: keys reach the program", Inkey( 0 ), Asc( "w" ) )
   SET LIBRARY TO vela50
   Check( "loaded again", VelaVers(), "5.00" )

   Summary( "flow" )
   RETURN

/* The text the user sees there: hbct's window 0 reads the screen as composed. */
STATIC FUNCTION ScreenText( nRow, nCol, nLen )
   LOCAL nWindow := WSelect(), cCells, cText := "", i
   WSelect( 0 )
   cCells := SaveScreen( nRow, nCol, nRow, nCol + nLen - 1 )
   WSelect( nWindow, .F. )
   FOR i := 1 TO Len( cCells ) STEP 2
      cText += SubStr( cCells, i, 1 )
   NEXT
   RETURN cText
