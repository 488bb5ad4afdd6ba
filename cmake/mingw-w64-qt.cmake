# Cross-compiles the window for 64-bit Windows against the Qt that scripts/build-windows makes
# in the user's cache (release, shared DLLs). Qt's own toolchain file sets up the compiler it was
# built with and its host tools. Programs link the compiler's runtime as DLLs, as Qt does; ctest
# runs them under Wine with Qt's and the runtime's folders on Wine's DLL path.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(quorvane_cache "$ENV{XDG_CACHE_HOME}")
else()
    set(quorvane_cache "$ENV{HOME}/.cache")
endif()
set(QUORVANE_WINDOWS_QT "${quorvane_cache}/quorvane/qt-6.4.2-mingw"
    CACHE PATH "Qt for Windows, made by scripts/build-windows")

if(NOT EXISTS "${QUORVANE_WINDOWS_QT}/quorvane-stamp")
    message(FATAL_ERROR "No Qt for Windows in ${QUORVANE_WINDOWS_QT}: run scripts/build-windows")
endif()
include("${QUORVANE_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")

# libexif for Windows, which scripts/build-windows makes beside Qt; pkg-config reads its .pc file
# and none of the build machine's.
set(QUORVANE_WINDOWS_LIBEXIF "${quorvane_cache}/quorvane/libexif-mingw"
    CACHE PATH "libexif for Windows, made by scripts/build-windows")
if(NOT EXISTS "${QUORVANE_WINDOWS_LIBEXIF}/quorvane-stamp")
    message(FATAL_ERROR "No libexif for Windows in ${QUORVANE_WINDOWS_LIBEXIF}: run scripts/build-windows")
endif()
# PCRE2 for Windows likewise.
set(QUORVANE_WINDOWS_PCRE2 "${quorvane_cache}/quorvane/pcre2-mingw"
    CACHE PATH "PCRE2 for Windows, made by scripts/build-windows")
if(NOT EXISTS "${QUORVANE_WINDOWS_PCRE2}/quorvane-stamp")
    message(FATAL_ERROR "No PCRE2 for Windows in ${QUORVANE_WINDOWS_PCRE2}: run scripts/build-windows")
endif()
set(ENV{PKG_CONFIG_LIBDIR}
    "${QUORVANE_WINDOWS_LIBEXIF}/lib/pkgconfig:${QUORVANE_WINDOWS_PCRE2}/lib/pkgconfig")
list(APPEND CMAKE_FIND_ROOT_PATH "${QUORVANE_WINDOWS_LIBEXIF}" "${QUORVANE_WINDOWS_PCRE2}")

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE quorvane_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(quorvane_compiler_dlls "${quorvane_runtime_dll}" DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/run-under-wine"
    "${QUORVANE_WINDOWS_QT}/bin" "${QUORVANE_WINDOWS_LIBEXIF}/bin" "${QUORVANE_WINDOWS_PCRE2}/bin"
    "${quorvane_compiler_dlls}"
    /usr/x86_64-w64-mingw32/lib --)
