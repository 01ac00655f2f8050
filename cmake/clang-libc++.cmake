# clang with LLVM's libc++, the standard library of macOS and FreeBSD (Debian:
# clang, libc++-dev, libc++abi-dev). GoogleTest is compiled from source against it;
# links take the flag too, as CMake links C++ with the compile flags.
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(TICTACTOE_GTEST_FROM_SOURCE ON CACHE BOOL "Compile GoogleTest from source")
