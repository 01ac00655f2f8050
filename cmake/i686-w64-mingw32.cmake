# 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests run as 32-bit Windows code under wine's 32-bit loader (Debian: wine32:i386,
# after dpkg --add-architecture i386), where it is installed. Not /usr/bin/wine,
# which falls back to wine64, nor wine64, which would start the 32-bit loader
# behind the tests' back and hide a missing one.
set(TICTACTOE_WINE_PACKAGE wine32:i386)
find_program(WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(WINE32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE32})
endif()
