/* The sample table of customers, browsed with the incremental search, national
   letters included: the table is in code page 850, so is Harbour's code page here
   (DE850), and _VELAINTER gives the library the case pairs it does not know itself.
      bash scripts/hbmk2.sh customers.prg -gttrm && ./customers    (Esc ends the browse) */
REQUEST DBFCDX
REQUEST HB_CODEPAGE_DE850

MEMVAR _VDBLCLICK, _VELAINTER

PROCEDURE Main()
   hb_cdpSelect( "DE850" )
   rddSetDefault( "DBFCDX" )
   SET LIBRARY TO vela50
   USE customers
   INDEX ON Upper( FIELD->LAST ) + Upper( FIELD->FIRST ) TAG NAME TO customers
   /* A pause of more than 0.8 seconds between two keys starts the key afresh. */
   PUBLIC _VDBLCLICK := 0.8
   /* National letters in pairs of code page 850, lower case then upper case, for the
      library's case conversion (it knows only the letters A to Z by itself): the eight
      pairs that code page 437 has at the same places. */
   PUBLIC _VELAINTER := { { 129, 154 }, { 130, 144 }, { 132, 142 }, { 134, 143 }, ;
      { 135, 128 }, { 145, 146 }, { 148, 153 }, { 164, 165 } }
   /* Upper case, no prefix, and the typed key shown after the label "Name:". */
   VelaInit( "U", "", "Name:" )
   /* Typed ahead: m, u with diaeresis finds the first Mueller; after a pause, a with
      ring, n, g finds the first Angstrom. */
   VelaKeyboard( "m" + Chr( 129 ) + "{PAUSE 1}" + Chr( 134 ) + "ng" )
   VelaBrowse( "Customers" )
   ? VelaSearch(), RecNo(), FIELD->LAST, FIELD->FIRST
   VelaCanc()
   RETURN
