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
   /* The national letters of the sample's names in pairs of code page 850, lower case
      then upper case (u and U with diaeresis first). */
   PUBLIC _VELAINTER := { { 129, 154 }, { 130, 144 }, { 132, 142 }, { 134, 143 }, ;
      { 135, 128 }, { 136, 210 }, { 137, 211 }, { 138, 212 }, { 145, 146 }, { 148, 153 }, ;
      { 155, 157 }, { 160, 181 }, { 161, 214 }, { 162, 224 }, { 163, 233 }, { 164, 165 }, ;
      { 231, 232 } }
   /* Upper case, no prefix, and the typed key shown after the label "Name:". */
   VelaInit( "U", "", "Name:" )
   /* Typed ahead: m, u with diaeresis finds the first Mueller; after a pause, o with
      stroke, d, e finds Odegaard. */
   VelaKeyboard( "m" + Chr( 129 ) + "{PAUSE 1}" + Chr( 155 ) + "de" )
   VelaBrowse( "Customers" )
   ? VelaSearch(), RecNo(), FIELD->LAST, FIELD->FIRST
   VelaCanc()
   RETURN
