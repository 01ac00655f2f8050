# The options the project adds to the build, on one INTERFACE target that the
# game, the program, the tests and the benchmarks link (a GoogleTest compiled
# from source gets none of them). The builder's own CXXFLAGS and LDFLAGS come
# earlier on the command line, and no setting they make is overridden here.
include(CheckCXXSourceCompiles)
add_library(tictactoe_flags INTERFACE)

# Whether the compiler builds and links a program with the given flags.
function(check_flags result flags)
  string(REPLACE ";" " " CMAKE_REQUIRED_FLAGS "${flags}")
  set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${ARGN}" ${result})
  set(${result} ${${result}} PARENT_SCOPE)
endfunction()

# GCC-style options (the game needs getopt.h, which MSVC lacks).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(gnu_style ON)
  target_compile_options(tictactoe_flags INTERFACE -Wall -Wextra -Wpedantic)
endif()
set(elf_hardening OFF)
if(gnu_style AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(elf_hardening ON)
endif()

# 64-bit file offsets and inode numbers for 32-bit code too, so that it can
# move back in a large file and list a directory on a 64-bit file system.
if(UNIX)
  target_compile_definitions(tictactoe_flags INTERFACE _FILE_OFFSET_BITS=64)
endif()

# Position-independent code for address-space randomization on ELF systems. A
# static program gets it as -static-pie where the toolchain can link one: those
# flags go on the targets, because CMake's own PIE link flag (-pie) after them
# makes GCC 12 link a dynamic PIE instead.
if(TICTACTOE_STATIC)
  if(elf_hardening)
    check_flags(TICTACTOE_STATIC_PIE "-fPIE;-static-pie" "int main() {}")
  endif()
  if(TICTACTOE_STATIC_PIE)
    target_compile_options(tictactoe_flags INTERFACE -fPIE)
    target_link_options(tictactoe_flags INTERFACE -static-pie)
  else()
    target_link_options(tictactoe_flags INTERFACE -static)
  endif()
elseif(elf_hardening)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# Release builds for ELF systems get the hardening Linux distributions build
# with, each piece only where the builder's flags and the compiler's own
# defaults do not already decide it.
if(elf_hardening)
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    check_flags(TICTACTOE_FORTIFY_UNSET "-O2" "#include <cstdio>
#ifdef _FORTIFY_SOURCE
#error the compiler fortifies already
#endif
int main() {}")
    if(TICTACTOE_FORTIFY_UNSET)
      target_compile_options(tictactoe_flags INTERFACE "$<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2>")
    endif()
  endif()
  if(NOT CMAKE_CXX_FLAGS MATCHES "stack-protector")
    target_compile_options(tictactoe_flags INTERFACE "$<$<CONFIG:Release>:-fstack-protector-strong>")
  endif()
  if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "relro")
    target_link_options(tictactoe_flags INTERFACE "$<$<CONFIG:Release>:LINKER:-z,relro>")
  endif()
  if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-z,?(now|lazy)")
    target_link_options(tictactoe_flags INTERFACE "$<$<CONFIG:Release>:LINKER:-z,now>")
  endif()
endif()

if(TICTACTOE_SANITIZE OR TICTACTOE_FUZZ)
  set(sanitizers address,undefined)
  if(TICTACTOE_FUZZ)
    set(sanitizers fuzzer-no-link,${sanitizers})
  endif()
  check_flags(TICTACTOE_SANITIZERS_WORK "-fsanitize=${sanitizers}" "int main() {}")
  if(NOT TICTACTOE_SANITIZERS_WORK)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot build with -fsanitize=${sanitizers}: "
                        "use clang (the fuzz preset does), or install the compiler's sanitizer runtime")
  endif()
  target_compile_options(tictactoe_flags INTERFACE -fsanitize=${sanitizers}
                                                   -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tictactoe_flags INTERFACE -fsanitize=${sanitizers})
endif()
if(TICTACTOE_FUZZ)
  check_flags(TICTACTOE_FUZZER_WORKS "-fsanitize=fuzzer"
              "#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t *, std::size_t) { return 0; }")
  if(NOT TICTACTOE_FUZZER_WORKS)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot link a libFuzzer target (-fsanitize=fuzzer): "
                        "use clang, as the fuzz preset does")
  endif()
endif()
