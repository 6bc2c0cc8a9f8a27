/* Loading the Vela library into a Harbour program: VelaLoad() and SET LIBRARY TO,
   the inkey filter and idle task that give the library its keys and idle events,
   the host's _DBLCLICK, the macro evaluation the library asks for, and the close at
   the program's end. */

#include "hbgtinfo.ch"
#include "error.ch"
#include "dbedit.ch"
#include "inkey.ch"
#include "vela.ch"

STATIC s_cReason := ""
STATIC s_lHooked := .F.

/* VelaLoad( [cModule] ) -> lLoaded. cModule: a name (vela50 is vela50.dll on Windows,
   vela50.so on Linux, beside the program) or a path; default VELA_MODULE from the
   environment, then vela50 beside the program. On failure VelaLoadError() gives the loader's reason. */
FUNCTION VelaLoad( cModule )
   LOCAL cPath := __VelaModulePath( cModule )
   s_cReason := __VelaLoadModule( cPath )
   IF ! Empty( s_cReason )
      RETURN .F.
   ENDIF
   __VelaHook()
   RETURN .T.

FUNCTION VelaLoadError()
   RETURN s_cReason

/* SET LIBRARY TO name: loads as VelaLoad() does, and raises a runtime error with the
   loader's reason when it cannot. SET LIBRARY TO alone releases the library. */
PROCEDURE __VelaSetLibrary( cModule )
   LOCAL oError
   IF cModule == NIL
      __VelaUnloadModule()
      RETURN
   ENDIF
   IF ! VelaLoad( cModule )
      oError := ErrorNew()
      oError:severity := ES_ERROR
      oError:genCode := EG_OPEN
      oError:subSystem := "VELA"
      oError:subCode := 0
      oError:description := s_cReason
      oError:operation := "SET LIBRARY TO"
      oError:filename := __VelaModulePath( cModule )
      Eval( ErrorBlock(), oError )
   ENDIF
   RETURN

/* The name rule: no path means beside the program; no extension means the platform's
   (.dll or .so). */
FUNCTION __VelaModulePath( cModule )
   LOCAL cName
   IF cModule == NIL .OR. Empty( cModule )
      cName := GetEnv( "VELA_MODULE" )
      IF ! Empty( cName )
         RETURN cName
      ENDIF
      cModule := "vela50"
   ENDIF
   cName := AllTrim( cModule )
   IF Empty( hb_FNameExt( cName ) )
      cName += __VelaModuleExtension()
   ENDIF
   IF Empty( hb_FNameDir( cName ) )
      cName := hb_DirBase() + cName
   ENDIF
   RETURN cName

STATIC PROCEDURE __VelaHook()
   IF s_lHooked
      RETURN
   ENDIF
   s_lHooked := .T.
   /* The host has _DBLCLICK, the reset pause the library reads when _VDBLCLICK is not set. */
   IF ! __mvExist( "_DBLCLICK" )
      __mvPublic( "_DBLCLICK" )
      __mvPut( "_DBLCLICK", 0.5 )
   ENDIF
   hb_gtInfo( HB_GTI_INKEYFILTER, {| nKey | __VelaInkeyFilter( nKey ) } )
   hb_idleAdd( {|| __VelaIdle() } )
   RETURN

/* { .T., value } or { .F., nSubCode }: an error Harbour raises while evaluating is
   caught here and given to the library as its number. */
FUNCTION __VelaEvaluate( cExpression )
   LOCAL xValue, oError
   BEGIN SEQUENCE WITH {| e | Break( e ) }
      xValue := &cExpression
   RECOVER USING oError
      RETURN { .F., iif( HB_ISOBJECT( oError ), oError:subCode, 0 ) }
   END SEQUENCE
   RETURN { .T., xValue }

EXIT PROCEDURE __VelaClose()
   __VelaUnloadModule()
   RETURN

/* VelaBrowse( [cTitle], [nTop], [nLeft], [nBottom], [nRight] ): dbEdit() over the
   current work area that follows the search (it refreshes on K_VELA_MOVED), with the
   title the library's title filter compares, ended by Esc, Ctrl+W or Ctrl+Q, as the
   host's BROWSE. */
FUNCTION VelaBrowse( cTitle, nTop, nLeft, nBottom, nRight )
   LOCAL cOldTitle := VelaTitle( hb_defaultValue( cTitle, Alias() ) )
   LOCAL lOldMoved := VelaMovedKey( .T. )
   dbEdit( hb_defaultValue( nTop, 0 ), hb_defaultValue( nLeft, 0 ), ;
      hb_defaultValue( nBottom, MaxRow() ), hb_defaultValue( nRight, MaxCol() ), , {| nMode | __VelaBrowseKeys( nMode ) } )
   VelaMovedKey( lOldMoved )
   VelaTitle( cOldTitle )
   RETURN NIL

FUNCTION __VelaBrowseKeys( nMode )
   IF nMode == DE_EXCEPT
      SWITCH LastKey()
      CASE K_VELA_MOVED
         RETURN DE_REFRESH
      CASE K_ESC
      CASE K_CTRL_W
      CASE K_CTRL_Q
         RETURN DE_ABORT
      ENDSWITCH
   ENDIF
   RETURN DE_CONT
