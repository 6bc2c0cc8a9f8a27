/* Host-style commands for the Vela package (vela.hbc brings this header with -u+). */
#ifndef VELA_CH_
#define VELA_CH_

#command SET LIBRARY TO <(module)> => __VelaSetLibrary( <(module)> )
#command SET LIBRARY TO            => __VelaSetLibrary( NIL )

#endif
