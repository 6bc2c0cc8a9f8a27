/* Host-style commands for the Vela package (vela.hbc brings this header with -u+). */
#ifndef VELA_CH_
#define VELA_CH_

#command SET LIBRARY TO <(module)> => __VelaSetLibrary( <(module)> )
#command SET LIBRARY TO            => __VelaSetLibrary( NIL )

/* What Inkey() gives, with VelaMovedKey( .T. ), for a key the library took that moved
   the record pointer: a browse's signal to refresh. */
#define K_VELA_MOVED 1150

#endif
