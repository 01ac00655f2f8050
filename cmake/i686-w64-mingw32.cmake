# 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests run as 32-bit Windows code under wine's 32-bit loader (Debian: wine32:i386,
# after dpkg --add-architecture i386), never through wine64 alone, which would
# hide a missing loader. Where the machine runs 32-bit x86 programs, the loader
# runs as it is, in a 32-bit prefix. Where it does not (the loader fails with
# "Exec format error"), qemu-i386 runs the loader, started by a private copy of
# wine64 that the tests set up in wine-loader/ (tests/qemu_wine.sh), with a
# 64-bit prefix; the i686 Linux compiler builds the small library it needs.
# TICTACTOE_EMULATE_WINE32=ON (cmake --preset win32 -DTICTACTOE_EMULATE_WINE32=ON)
# chooses the emulated loader where the machine could run the loader itself, so
# that the tests run there as on a machine whose kernel runs no 32-bit code.
set(TICTACTOE_WINE_PACKAGE wine32:i386)
find_program(WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(WINE32)
  execute_process(COMMAND ${WINE32} --version RESULT_VARIABLE wine32_status OUTPUT_QUIET ERROR_QUIET)
  if(wine32_status EQUAL 0 AND NOT TICTACTOE_EMULATE_WINE32)
    set(TICTACTOE_WINE32 native)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE32})
  else()
    find_program(WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
    find_program(QEMU_I386 qemu-i386 NO_CMAKE_FIND_ROOT_PATH)
    find_program(I686_LINUX_GCC i686-linux-gnu-gcc NO_CMAKE_FIND_ROOT_PATH)
    set(TICTACTOE_WINE_PACKAGE "")
    foreach(need WINE64:wine64 QEMU_I386:qemu-user I686_LINUX_GCC:gcc-i686-linux-gnu)
      string(REPLACE ":" ";" need ${need})
      list(GET need 0 program)
      list(GET need 1 package)
      if(NOT ${program})
        string(APPEND TICTACTOE_WINE_PACKAGE " ${package}")
      endif()
    endforeach()
    string(STRIP "${TICTACTOE_WINE_PACKAGE}" TICTACTOE_WINE_PACKAGE)
    if(TICTACTOE_WINE_PACKAGE STREQUAL "")
      set(TICTACTOE_WINE32 emulated)
      set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-loader/lib/wine/wine64)
    endif()
  endif()
endif()
