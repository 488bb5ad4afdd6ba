# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::filesystem need). The tests then run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the .pc files of Windows libraries, never the build machine's: those of
# mingw-w64 and, where scripts/build-windows has made it, PCRE2's, whose suite then runs too.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(quorvane_pcre2 "$ENV{XDG_CACHE_HOME}/quorvane/pcre2-mingw")
else()
    set(quorvane_pcre2 "$ENV{HOME}/.cache/quorvane/pcre2-mingw")
endif()
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
if(EXISTS "${quorvane_pcre2}/quorvane-stamp")
    set(ENV{PKG_CONFIG_LIBDIR} "/usr/x86_64-w64-mingw32/lib/pkgconfig:${quorvane_pcre2}/lib/pkgconfig")
    list(APPEND CMAKE_FIND_ROOT_PATH "${quorvane_pcre2}")
endif()

# Static runtime: the programs start under Wine without the compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs each test program through Wine's loader, which Debian keeps off the PATH; PCRE2's
# DLL, where there is one, on Wine's DLL path.
if(EXISTS "${quorvane_pcre2}/quorvane-stamp")
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/run-under-wine"
        "${quorvane_pcre2}/bin" --)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
