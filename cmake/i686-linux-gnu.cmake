# 32-bit x86 Linux (Debian: g++-i686-linux-gnu), the word size the game was first
# written for. Linked statically and run under qemu-i386 (Debian: qemu-user), so
# neither 32-bit libraries nor a kernel that runs 32-bit programs are needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(TICTACTOE_STATIC ON CACHE BOOL "Link the program statically, as a single file")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
