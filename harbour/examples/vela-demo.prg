/* Harbour's own dbEdit() over a table with the incremental search, as vela-host's
   table mode opens one: a CDX order on UPPER() of the first character field,
   _VELAINTER with the case pairs of the table's code page, VELAINIT("U", "", "Seek:").
   Type part of a key in any letter case and the highlighted row follows; Backspace
   shortens the key, Ctrl+Y clears it, a pause of half a second starts a new one, Esc
   ends the search and the browse.
      vela-demo [TABLE.dbf [INDEX_DIR]]    (bash scripts/try.sh --harbour [TABLE.dbf])
   Without a table it opens examples/customers.dbf beside the program (the zip's
   vela-demo.exe is this program). The order is kept in TABLE_vela.cdx beside the table,
   built when missing; in a temporary folder, and erased at the end, when the table's
   folder is read-only or INDEX_DIR is given. */
#include "fileio.ch"
#include "dbedit.ch"
#include "inkey.ch"

REQUEST DBFCDX
REQUEST HB_CODEPAGE_UTF8EX
REQUEST HB_CODEPAGE_DE850
REQUEST HB_CODEPAGE_PL852
REQUEST HB_CODEPAGE_RU866
REQUEST HB_CODEPAGE_PLWIN
REQUEST HB_CODEPAGE_RU1251

MEMVAR _VELAINTER

PROCEDURE Main( cTable, cIndexDir )
   LOCAL cField, cIndex, lTemporary

   hb_default( @cTable, hb_DirBase() + "examples" + hb_ps() + "customers.dbf" )
   IF ! hb_FileExists( cTable )
      OutErr( cTable + ": no such table" + hb_eol() )
      OutErr( "usage: " + hb_FNameName( hb_ProgName() ) + " [TABLE.dbf [INDEX_DIR]]" + hb_eol() )
      ErrorLevel( 2 )
      RETURN
   ENDIF
   hb_cdpSelect( CodePageOf( cTable ) )
   hb_SetTermCP( "UTF8EX" )
   rddSetDefault( "DBFCDX" )
   USE ( cTable ) SHARED READONLY
   cField := FirstCharacterField()
   IF Empty( cField )
      OutErr( cTable + ": no character field to order on" + hb_eol() )
      ErrorLevel( 1 )
      RETURN
   ENDIF
   lTemporary := cIndexDir != NIL
   cIndex := iif( lTemporary, cIndexDir, hb_FNameDir( cTable ) ) + hb_FNameName( cTable ) + "_vela"
   IF ! OpenOrder( cIndex, cField, lTemporary )
      /* The table's folder is read-only: the order goes to a temporary folder. */
      lTemporary := .T.
      cIndex := hb_DirTemp() + hb_FNameName( cTable ) + "_vela"
      OpenOrder( cIndex, cField, .T. )
   ENDIF
   GO TOP

   IF ! VelaLoad()
      OutErr( "VelaLoad: " + VelaLoadError() + hb_eol() )
      ErrorLevel( 1 )
      RETURN
   ENDIF
   PUBLIC _VELAINTER := CasePairs()
   VelaTitle( Upper( hb_FNameName( cTable ) ) )
   VelaInit( "U", "", "Seek:" )
   VelaMovedKey( .T. )
   CLS
   @ 0, 0 SAY "Type part of a " + cField + " to search, Esc to end. Record:"
   dbEdit( 4, 0, MaxRow(), MaxCol(), , "BrowseKeys" )
   VelaCanc()
   CLS
   dbCloseArea()
   IF lTemporary
      FErase( cIndex + ".cdx" )
   ENDIF
   RETURN

/* The order on Upper( cField ) in cIndex.cdx: opened when it is there and may be kept,
   built otherwise. Gives .F. when it cannot be built there. */
STATIC FUNCTION OpenOrder( cIndex, cField, lRebuild )
   LOCAL cKey := "Upper(" + cField + ")", lBuilt := .T.
   IF ! lRebuild .AND. hb_FileExists( cIndex + ".cdx" )
      SET INDEX TO ( cIndex )
      RETURN .T.
   ENDIF
   BEGIN SEQUENCE WITH {| e | Break( e ) }
      INDEX ON &cKey TAG VELA TO ( cIndex )
   RECOVER
      lBuilt := .F.
   END SEQUENCE
   RETURN lBuilt

/* dbEdit()'s user function: the browse follows the search (K_VELA_MOVED), Esc and
   Ctrl+W end it; the record number shows at the top. */
FUNCTION BrowseKeys( nMode )
   @ 0, 58 SAY Str( RecNo(), 8 )
   IF nMode == DE_EXCEPT
      SWITCH LastKey()
      CASE K_VELA_MOVED
         RETURN DE_REFRESH
      CASE K_ESC
      CASE K_CTRL_W
         RETURN DE_ABORT
      ENDSWITCH
   ENDIF
   RETURN DE_CONT

/* Harbour's code page for the table's language driver byte (the host's code pages). */
STATIC FUNCTION CodePageOf( cTable )
   LOCAL hFile := FOpen( cTable, FO_READ ), cHeader := Space( 32 ), nDriver := 0
   LOCAL aPages := { { 0x01, "EN" }, { 0x02, "DE850" }, { 0x64, "PL852" }, { 0x65, "RU866" }, ;
      { 0xC8, "PLWIN" }, { 0xC9, "RU1251" }, { 0x03, "EN" } }
   LOCAL nAt
   IF hFile != F_ERROR
      IF FRead( hFile, @cHeader, 32 ) == 32
         nDriver := Asc( SubStr( cHeader, 30, 1 ) )
      ENDIF
      FClose( hFile )
   ENDIF
   nAt := AScan( aPages, {| a | a[ 1 ] == nDriver } )
   RETURN iif( nAt == 0, "EN", aPages[ nAt ][ 2 ] )

STATIC FUNCTION FirstCharacterField()
   LOCAL i
   FOR i := 1 TO FCount()
      IF hb_FieldType( i ) == "C"
         RETURN FieldName( i )
      ENDIF
   NEXT
   RETURN ""

/* Lower and upper case pairs of the code page above 127, as its Upper() gives them, so
   the library's case conversion agrees with the order's UPPER(). */
STATIC FUNCTION CasePairs()
   LOCAL aPairs := {}, n
   FOR n := 128 TO 255
      IF Upper( Chr( n ) ) != Chr( n )
         AAdd( aPairs, { n, Asc( Upper( Chr( n ) ) ) } )
      ENDIF
   NEXT
   RETURN aPairs
