# Cross-compiling for 64-bit ARM Linux (arm64) with Debian's cross toolchain
# (crossbuild-essential-arm64) and the arm64 halves of multi-arch -dev packages
# (e.g. libsdl2-dev:arm64), which install under /usr/lib/aarch64-linux-gnu beside this machine's own.
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#
# Programs built this way run here through qemu-user: ctest, GoogleTest's test discovery and
# anything else CMake starts as a built program go through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(LUMI_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${LUMI_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LUMI_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LUMI_CROSS_TRIPLE})

# Debian's multi-arch layout: the target's headers are in /usr/include (shared by every
# architecture) and /usr/include/aarch64-linux-gnu, its libraries in /usr/lib/aarch64-linux-gnu,
# and the cross toolchain's own C library in /usr/aarch64-linux-gnu. The root is / so that both
# are found; programs are still looked up on this machine, libraries and headers only for the target.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMI_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads the target's .pc files only, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LUMI_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_program(LUMI_CROSS_PKG_CONFIG NAMES ${LUMI_CROSS_TRIPLE}-pkg-config pkg-config)
if(LUMI_CROSS_PKG_CONFIG)
    set(PKG_CONFIG_EXECUTABLE ${LUMI_CROSS_PKG_CONFIG} CACHE FILEPATH "pkg-config for the arm64 target")
endif()

# -L: the dynamic loader and the libraries the programs were linked against, for qemu to load.
find_program(LUMI_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(LUMI_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMI_QEMU_AARCH64} -L /usr/${LUMI_CROSS_TRIPLE})
endif()
