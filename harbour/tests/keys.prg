/* Keys: typing moves the record pointer, Backspace and Ctrl+Y shorten and clear the
   key, a key the library takes never comes out of Inkey(), Ctrl+W ends the search and
   reaches the program as Ctrl+W, cursor keys pass through in both code forms. */

#include "inkey.ch"

PROCEDURE Main()
   LOCAL aKeys, aCase, aWant

   OpenSample()
   Check( "loaded", VelaLoad(), .T. )
   VelaInit( "U", "", "Seek:" )

   /* typed text, the key the library keeps, the keys the program gets */
   FOR EACH aCase IN { ;
         { "s", "S", { K_ESC } }, ;
         { "sm", "SM", { K_ESC } }, ;
         { "smi{BACKSPACE}", "SM", { K_ESC } }, ;
         { "smi{CTRL+Y}w", "W", { K_ESC } }, ;
         { "{DNARROW}", "W", { K_DOWN, K_ESC } }, ;
         { "{UPARROW}{HOME}{END}", "W", { K_UP, K_HOME, K_END, K_ESC } } }
      VelaKeyboard( "{CTRL+Y}" )
      aKeys := Typed( aCase[ 1 ] )
      Check( aCase[ 1 ] + " key", VelaSearch(), aCase[ 2 ] )
      Check( aCase[ 1 ] + " keys out", hb_ValToExp( aKeys ), hb_ValToExp( aCase[ 3 ] ) )
      IF ! "ARROW" $ aCase[ 1 ] .AND. ! "HOME" $ aCase[ 1 ]
         aWant := FirstAtOrAfter( aCase[ 2 ] )
         Check( aCase[ 1 ] + " record", RecNo(), aWant[ 1 ] )
         Check( aCase[ 1 ] + " found", VelaFound(), aWant[ 2 ] )
      ENDIF
   NEXT

   /* Extended codes read by the program itself: the same keys, unambiguous. */
   /* (Del is the library's: it never comes out.) */
   aKeys := Typed( "b{CTRL+END}{DEL}{F2}{SHIFT+TAB}", INKEY_ALL + HB_INKEY_EXT )
   Check( "extended codes", hb_ValToExp( ExtPairs( aKeys ) ), ;
      hb_ValToExp( { { HB_KX_END, HB_KF_CTRL }, { HB_KX_F2, 0 }, { HB_KX_TAB, HB_KF_SHIFT }, { HB_KX_ESC, 0 } } ) )

   /* Ctrl+W ends the search and comes out as Ctrl+W, not as Ctrl+End. */
   aKeys := Typed( "c{CTRL+W}x", INKEY_ALL + HB_INKEY_EXT )
   Check( "Ctrl+W out", hb_ValToExp( ExtPairs( { aKeys[ 1 ] } ) ), hb_ValToExp( { { Asc( "W" ), HB_KF_CTRL } } ) )
   Check( "Ctrl+W as a standard code", hb_keyStd( aKeys[ 1 ] ), K_CTRL_W )
   Check( "after Ctrl+W the letter passes", hb_keyStd( aKeys[ 2 ] ), Asc( "x" ) )

   Summary( "keys" )
   RETURN
