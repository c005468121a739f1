# Cross build for 32-bit Windows with mingw-w64 (posix thread model, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER   i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)
set(CMAKE_AR           i686-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       i686-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# SONVIRA_WIN_LIBS: where scripts/build-win-libs.sh installed libxml2, curl and libjpeg-turbo.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${SONVIRA_WIN_LIBS})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SONVIRA_WIN_LIBS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
