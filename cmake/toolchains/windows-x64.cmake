# Cross-builds for 64-bit Windows with Debian's mingw-w64 and runs the
# programs (tests, generators) under Wine.
#
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-x64.cmake \
#     -DYOJISHOT_DEPS_PREFIX="$(scripts/deps windows | tail -n1)"
#
# YOJISHOT_DEPS_PREFIX (a cache variable, or else the environment variable of
# the same name) is the prefix that `scripts/deps windows` printed: the only
# place where headers, libraries, CMake packages and pkg-config files are
# looked for besides the mingw-w64 system root.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix flavour: the -win32 one has no std::thread or std::mutex.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT YOJISHOT_DEPS_PREFIX)
  set(YOJISHOT_DEPS_PREFIX "$ENV{YOJISHOT_DEPS_PREFIX}")
endif()
# Without it pkg-config would answer with the build machine's Linux libraries.
if(NOT YOJISHOT_DEPS_PREFIX OR NOT IS_DIRECTORY "${YOJISHOT_DEPS_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "No Windows libraries at \"${YOJISHOT_DEPS_PREFIX}\": set YOJISHOT_DEPS_PREFIX "
    "(-D or the environment) to the prefix that scripts/deps windows prints.")
endif()
set(YOJISHOT_DEPS_PREFIX "${YOJISHOT_DEPS_PREFIX}" CACHE PATH
    "Prefix of the Windows libraries built by scripts/deps windows")
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES YOJISHOT_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${YOJISHOT_DEPS_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the prefix's .pc files and never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${YOJISHOT_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# No runtime DLLs beside the program: libgcc, libstdc++ and winpthread go in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine runs 64-bit programs; its debug chatter stays off.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)
