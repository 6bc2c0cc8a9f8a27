/* Errors: what the library raises becomes a Harbour runtime error of subsystem "VELA"
   after it has unwound (a user error: subCode 0 and its text; a number: that subCode
   and "Error N"), caught by BEGIN SEQUENCE and by ErrorBlock(). A function called
   before the load is an error too; a module that cannot load gives .F. and its reason;
   SET LIBRARY TO raises it. _VELAINTER: 0 by 2 ({}) and a released PRIVATE are fine. */

#include "error.ch"

MEMVAR _VELAINTER, _DBLCLICK

PROCEDURE Main()
   LOCAL oError, aCase, lLoaded, bOld, nCaught := 0

   OpenSample()

   /* Before the load, and a missing module. */
   oError := Caught( {|| VelaVers() } )
   Check( "before load: subsystem", oError:subSystem, "VELA" )
   Check( "before load: says so", "not loaded" $ oError:description, .T. )
   Check( "missing module", VelaLoad( hb_DirBase() + "nosuch/vela50" + ModuleExt() ), .F. )
   Check( "missing module: the loader's reason", "nosuch/vela50" + ModuleExt() $ VelaLoadError(), .T. )
   oError := Caught( {|| __VelaSetLibrary( "nosuch" ) } )
   Check( "SET LIBRARY TO nosuch: subsystem", oError:subSystem, "VELA" )
   Check( "SET LIBRARY TO nosuch: reason", "nosuch" + ModuleExt() $ oError:description, .T. )
   /* VelaLoad() without a name takes VELA_MODULE first. */
   hb_SetEnv( "VELA_MODULE", hb_DirBase() + "nosuch2" + ModuleExt() )
   Check( "VELA_MODULE", VelaLoad(), .F. )
   Check( "VELA_MODULE: its reason", "nosuch2" + ModuleExt() $ VelaLoadError(), .T. )
   hb_SetEnv( "VELA_MODULE", "" )
   SET LIBRARY TO vela50
   Check( "SET LIBRARY TO vela50", VelaVers(), "5.00" )

   /* The library's errors: call, subCode, description start */
   FOR EACH aCase IN { ;
         { {|| VelaPers( "keylen" ) }, 0, "usage: =VelaPers('Type', [value])" }, ;
         { {|| VelaPers( "keylen", 0 ) }, 0, "VelaPers: 'keylen' must be at least 1" }, ;
         { {|| VelaInit( "U", Replicate( "x", 251 ) ) }, 0, "VelaInit: prefix can not exceed 250" }, ;
         { {|| VelaInit( 5 ) }, 901, "Error 901" }, ;
         { {|| VelaPers( "nonsense" ) }, 0, "VelaPers:" } }
      oError := Caught( aCase[ 1 ] )
      Check( aCase[ 3 ] + ": caught", ValType( oError ), "O" )
      IF ValType( oError ) == "O"
         Check( aCase[ 3 ] + ": subsystem", oError:subSystem, "VELA" )
         Check( aCase[ 3 ] + ": subCode", oError:subCode, aCase[ 2 ] )
         Check( aCase[ 3 ] + ": description", Left( oError:description, Len( aCase[ 3 ] ) ), aCase[ 3 ] )
      ENDIF
   NEXT

   /* ErrorBlock() sees them too. */
   bOld := ErrorBlock( {| e | nCaught++, Break( e ) } )
   BEGIN SEQUENCE
      VelaPers( "keylen" )
   END SEQUENCE
   ErrorBlock( bOld )
   Check( "ErrorBlock", nCaught, 1 )

   /* An error Harbour raises while serving the library: _DBLCLICK gone, so its
      evaluation fails and the library raises that number (negative, as it comes). */
   RELEASE _DBLCLICK
   oError := Caught( {|| VelaInit( "U" ) } )
   Check( "failed evaluation: caught", ValType( oError ), "O" )
   IF ValType( oError ) == "O"
      Check( "failed evaluation: subCode", oError:subCode < 0 .OR. oError:subCode > 0, .T. )
   ENDIF
   PUBLIC _DBLCLICK := 0.5

   /* _VELAINTER: empty, released, and a pair (ue) that the upper case uses. */
   PUBLIC _VELAINTER := {}
   oError := Caught( {|| VelaInit( "U" ) } )
   Check( "0 by 2 _VELAINTER", oError, NIL )
   VelaCanc()
   RELEASE _VELAINTER
   Sub()
   PUBLIC _VELAINTER := { { 129, 154 } }
   VelaInit( "U" )
   Typed( Chr( 129 ) )
   Check( "_VELAINTER pair", VelaSearch(), Chr( 154 ) )
   VelaCanc()

   lLoaded := __VelaLoaded()
   Check( "still loaded", lLoaded, .T. )
   Summary( "errors" )
   RETURN

STATIC PROCEDURE Sub()
   LOCAL oError
   PRIVATE _VELAINTER := { { 1, 2 } }
   RELEASE _VELAINTER
   oError := Caught( {|| VelaInit( "U" ) } )
   Check( "released PRIVATE _VELAINTER", oError, NIL )
   VelaCanc()
   RETURN

STATIC FUNCTION Caught( bCall )
   LOCAL oError
   BEGIN SEQUENCE WITH {| e | Break( e ) }
      Eval( bCall )
   RECOVER USING oError
   END SEQUENCE
   RETURN oError
