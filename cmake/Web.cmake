# The programs of the browser build (scripts/build-web, docs/web.md), from
# one set of objects linked twice:
#   site/railmine.js, .wasm, .data   the game in the page (apps/railmine/WebMain.cpp)
#   node/railmine-node.js, .wasm     the command line under node (main.cpp),
#                                    reading and writing real files
# and the unit tests that run under node.

set(RAILMINE_NODE "/usr/bin/node" CACHE FILEPATH "The node that runs the node program and the tests")
# Node 20 fetches the .wasm by URL unless told not to, which fails for a file path.
set(RAILMINE_NODE_COMMAND ${RAILMINE_NODE} --no-experimental-fetch)

file(GLOB_RECURSE RAILMINE_APP_SOURCES CONFIGURE_DEPENDS apps/railmine/*.cpp)
list(FILTER RAILMINE_APP_SOURCES EXCLUDE REGEX "/apps/railmine/(main|WebMain)[.]cpp$")
add_library(railmine_app OBJECT ${RAILMINE_APP_SOURCES})
target_link_libraries(railmine_app PUBLIC railmine_lib railmine_sdl CLI11::CLI11)

set(RAILMINE_WASM_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1
  # Emscripten's own SDL 1 emulation would answer SDL's calls otherwise.
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # SDL2's audio resumes the page's audio context on the first tap with these
  # (from a file: their names begin with a dollar, which the shell would take).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json")
file(WRITE "${CMAKE_BINARY_DIR}/sdl-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The command line under node: the same output, byte for byte, as the native program.
add_executable(railmine-node apps/railmine/main.cpp)
target_link_libraries(railmine-node PRIVATE railmine_app)
set_target_properties(railmine-node PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")
target_link_options(railmine-node PRIVATE ${RAILMINE_WASM_LINK_OPTIONS}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
