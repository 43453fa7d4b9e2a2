# The web build's toolchain: Debian's emscripten, e.g.
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web.cmake \
#     -DMONOWHEEL_WEB_SDL2=build-web-sdl2/prefix -DMONOWHEEL_NATIVE_PACKAGE=build-web/native/bin/package
# (scripts/web does all of it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten runs Node scripts that need Debian's Node modules (acorn); a Node from
# elsewhere does not look there, so every compile and link gets the path.
set(MONOWHEEL_NODE_PATH "/usr/share/nodejs" CACHE PATH "Node modules emscripten's tools need")
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${MONOWHEEL_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${MONOWHEEL_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${MONOWHEEL_NODE_PATH})
set(ENV{NODE_PATH} ${MONOWHEEL_NODE_PATH})
