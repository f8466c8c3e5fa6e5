# Builds for the web with Debian's Emscripten; the programs run under node.
#
#   cmake -S . -B build-web \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/web.cmake \
#     -DYOJISHOT_DEPS_PREFIX="$(scripts/deps web | tail -n1)" \
#     -DYOJISHOT_HOST_TOOLS=build
#
# YOJISHOT_DEPS_PREFIX (a cache variable, or else the environment variable of
# the same name) is the prefix that `scripts/deps web` printed. Its libraries
# are linked by path: Emscripten's own SDL "ports" would be downloaded, and
# its sysroot's SDL headers are older than the SDL the game is built with.

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT YOJISHOT_DEPS_PREFIX)
  set(YOJISHOT_DEPS_PREFIX "$ENV{YOJISHOT_DEPS_PREFIX}")
endif()
if(NOT YOJISHOT_DEPS_PREFIX OR NOT IS_DIRECTORY "${YOJISHOT_DEPS_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "No web libraries at \"${YOJISHOT_DEPS_PREFIX}\": set YOJISHOT_DEPS_PREFIX "
    "(-D or the environment) to the prefix that scripts/deps web prints.")
endif()
set(YOJISHOT_DEPS_PREFIX "${YOJISHOT_DEPS_PREFIX}" CACHE PATH
    "Prefix of the web libraries built by scripts/deps web")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES YOJISHOT_DEPS_PREFIX)

# The prefix first, so that its SDL headers win over the sysroot's.
list(PREPEND CMAKE_FIND_ROOT_PATH ${YOJISHOT_DEPS_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} "${YOJISHOT_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# emcc's last step runs Debian's acorn under node, which a node from outside
# Debian does not find by itself.
set(YOJISHOT_NODE_PATH "/usr/share/nodejs")
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${YOJISHOT_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${YOJISHOT_NODE_PATH})

# The programs carry their wasm inside (node then fetches nothing), and
# run single-threaded: threads need pages served cross-origin isolated.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1")
