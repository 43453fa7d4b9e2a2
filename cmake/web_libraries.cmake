# The libraries of the web build, as targets the engine's backends link as the native build
# links SDL2, epoxy, OpenAL and curl. No curl, epoxy or SQLite in the browser.

# The code throws and catches (the JSON reader, the guarded calls): exceptions on, as natively.
# "wasm" uses the browser's own exception handling; "js" wraps every call that may throw in a
# JavaScript trampoline, for browsers without it.
# The browser's own is some 13 % faster a frame here and 0.34 MB smaller, but a drag once went
# unseen in a round with it (the cause is not found yet): the trampolines stay the default.
set(MONOWHEEL_WEB_EXCEPTIONS "js" CACHE STRING "Exceptions in the web build: wasm or js")
if(MONOWHEEL_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()

# SDL2 built for the browser from Debian's source (scripts/web-sdl2).
set(MONOWHEEL_WEB_SDL2 "${CMAKE_SOURCE_DIR}/build-web-sdl2/prefix" CACHE PATH
  "SDL2 built for the browser (scripts/web-sdl2)")
if(NOT EXISTS ${MONOWHEEL_WEB_SDL2}/lib/libSDL2.a)
  message(FATAL_ERROR "No SDL2 for the browser in ${MONOWHEEL_WEB_SDL2}: run scripts/web-sdl2")
endif()
add_library(web_sdl2 INTERFACE)
# Not a system folder: emscripten puts its own SDL 1 headers on the system path, and this one
# must be found first.
target_include_directories(web_sdl2 INTERFACE ${MONOWHEEL_WEB_SDL2}/include/SDL2)
target_link_libraries(web_sdl2 INTERFACE ${MONOWHEEL_WEB_SDL2}/lib/libSDL2.a)
# The data folder kept in IndexedDB (engine/platform/sdl/browser_storage.cpp).
target_link_options(web_sdl2 INTERFACE -lidbfs.js)

# GL: emscripten's own GLES3 headers, and a WebGL2 context and nothing older.
add_library(web_gles3 INTERFACE)
target_link_options(web_gles3 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# OpenAL: emscripten's own, on the page's AudioContext.
add_library(web_openal INTERFACE)
target_link_libraries(web_openal INTERFACE openal)

# HTTP: the browser's fetch.
add_library(web_fetch INTERFACE)
target_link_options(web_fetch INTERFACE -sFETCH=1)

# The header-only libraries, from the system's folders but one folder each, not all of
# /usr/include: a folder of links in the build tree.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
# No threads in the browser build; the engine's pieces that link them get nothing.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The package folder of a native build: the sound and atlas generators run natively.
set(MONOWHEEL_NATIVE_PACKAGE "" CACHE PATH
  "Package folder of a native build (its bin/package), preloaded into the page")
if(NOT MONOWHEEL_NATIVE_PACKAGE OR NOT EXISTS ${MONOWHEEL_NATIVE_PACKAGE}/ui_atlas.json)
  message(FATAL_ERROR "MONOWHEEL_NATIVE_PACKAGE must name a native build's bin/package "
    "(build its package_files target first; scripts/web does)")
endif()
