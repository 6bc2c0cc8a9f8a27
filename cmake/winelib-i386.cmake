# Linux i386 with Wine's winelib (wineg++ -m32): a Linux program that links Linux
# libraries and can also load a Windows DLL with LoadLibraryA. Started as
# `wine NAME.exe.so`; NAME.exe beside it is a shell stub that does the same.
include(${CMAKE_CURRENT_LIST_DIR}/linux-i386.cmake)
set(CMAKE_C_COMPILER winegcc)
set(CMAKE_CXX_COMPILER wineg++)
# The program is a Linux program that uses the Windows API only to load the module:
# - wineg++ defines the Windows platform macros (_WIN32 and its kin); undefined here, so
#   the C++ library (std::filesystem), ncurses, shapelib and our sources compile as on
#   Linux. The module loader picks the Windows loader by __WINE__, which stays.
# - wineg++ makes wchar_t 2 bytes for the Windows headers; the program's wide characters
#   go to glibc and ncursesw, which take 4. It calls only the API's narrow entries.
set(VELA_WINELIB_FLAGS "-m32 -fno-short-wchar -U_WIN32 -UWIN32 -U__WIN32 -U__WIN32__ -U__WINNT -U__WINNT__")
set(CMAKE_C_FLAGS_INIT "${VELA_WINELIB_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VELA_WINELIB_FLAGS}")
# `-o NAME.exe` writes the stub NAME.exe and the program NAME.exe.so.
set(CMAKE_EXECUTABLE_SUFFIX .exe)
# CMake's probe of the compiler's ABI looks for a program named as given to -o, which
# winelib does not write: state what it would have found, the pointer size and the
# system include folder (which must not come back as -isystem from GoogleTest's target).
foreach(lang C CXX)
  set(CMAKE_${lang}_SIZEOF_DATA_PTR 4)
  set(CMAKE_${lang}_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
endforeach()
