// The loader's process attach and detach notifications: the thread slots of the
// ThreadContext live from attach to detach.
#include "bridge/thread_context.h"

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) return ProcessAttach() ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH) ProcessDetach();
    return TRUE;
}
#else
// A shared object cannot refuse its load; without slots every operation finds no
// ThreadContext and acts as on a thread where op 0 never ran.
__attribute__((constructor)) static void VelaProcessAttach() { ProcessAttach(); }
__attribute__((destructor)) static void VelaProcessDetach() { ProcessDetach(); }
#endif
