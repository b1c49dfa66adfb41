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

# The page's data package: the assets, the generated sprites and sounds, and
# the font cut down to the game's characters, each where the program looks:
# WebMain sets the resource roots to /assets and /generated-assets, and the
# font is read from Debian's folder, as natively.
set(RAILMINE_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
set(RAILMINE_FONT_FACES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
list(TRANSFORM RAILMINE_FONT_FACES PREPEND "${RAILMINE_WEB_FONTS}/" OUTPUT_VARIABLE RAILMINE_WEB_FONT_FILES)
file(GLOB_RECURSE RAILMINE_FONT_TEXT CONFIGURE_DEPENDS assets/* src/*.cpp src/*.h apps/*.cpp apps/*.h)
add_custom_command(OUTPUT ${RAILMINE_WEB_FONT_FILES}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/subset-fonts ${RAILMINE_WEB_FONTS}
  DEPENDS scripts/subset-fonts ${RAILMINE_FONT_TEXT})
# The rounded face labels are drawn in, from its own folder as natively.
set(RAILMINE_WEB_DISPLAY_FONTS "${CMAKE_BINARY_DIR}/fonts-display")
set(RAILMINE_WEB_DISPLAY_FONT_FILES "${RAILMINE_WEB_DISPLAY_FONTS}/Comfortaa-Bold.ttf")
add_custom_command(OUTPUT ${RAILMINE_WEB_DISPLAY_FONT_FILES}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/subset-fonts ${RAILMINE_WEB_DISPLAY_FONTS}
    /usr/share/fonts/truetype/comfortaa
  DEPENDS scripts/subset-fonts ${RAILMINE_FONT_TEXT})

# The generated pictures recompressed (the same pixels, fewer bytes: rsvg-convert
# writes them quickly rather than small), the sounds as they are.
find_program(RAILMINE_OPTIPNG optipng REQUIRED)
set(RAILMINE_WEB_GENERATED "${CMAKE_BINARY_DIR}/web-generated-assets")
set(RAILMINE_WEB_GENERATED_FILES)
foreach(file IN LISTS RAILMINE_ASSET_FILES)
  file(RELATIVE_PATH relative ${RAILMINE_GENERATED_ASSETS} ${file})
  set(out ${RAILMINE_WEB_GENERATED}/${relative})
  get_filename_component(out_dir ${out} DIRECTORY)
  if(file MATCHES "[.]png$")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      # optipng keeps an output it overwrites as FILE.bak, which the data package would carry.
      COMMAND ${CMAKE_COMMAND} -E rm -f ${out} ${out}.bak
      COMMAND ${RAILMINE_OPTIPNG} -quiet -o2 -strip all -clobber -out ${out} ${file}
      DEPENDS ${file} VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${out}
      DEPENDS ${file} VERBATIM)
  endif()
  list(APPEND RAILMINE_WEB_GENERATED_FILES ${out})
endforeach()

set(RAILMINE_SITE "${CMAKE_BINARY_DIR}/site")
set(RAILMINE_DATA_LOADER "${CMAKE_BINARY_DIR}/railmine-data.js")
file(GLOB_RECURSE RAILMINE_ASSET_SOURCES CONFIGURE_DEPENDS assets/*)
find_program(RAILMINE_FILE_PACKAGER file_packager.py PATHS "${EMSCRIPTEN_ROOT_PATH}/tools" /usr/share/emscripten/tools
  REQUIRED NO_DEFAULT_PATH)
add_custom_command(OUTPUT ${RAILMINE_SITE}/railmine.data ${RAILMINE_DATA_LOADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RAILMINE_SITE}
  COMMAND /usr/bin/python3 ${RAILMINE_FILE_PACKAGER} ${RAILMINE_SITE}/railmine.data
    --preload ${CMAKE_SOURCE_DIR}/assets@/assets ${RAILMINE_WEB_GENERATED}@/generated-assets
      ${RAILMINE_WEB_FONTS}@/usr/share/fonts/truetype/dejavu
      ${RAILMINE_WEB_DISPLAY_FONTS}@/usr/share/fonts/truetype/comfortaa
    --js-output=${RAILMINE_DATA_LOADER}
  DEPENDS ${RAILMINE_ASSET_SOURCES} ${RAILMINE_WEB_GENERATED_FILES} ${RAILMINE_WEB_FONT_FILES}
    ${RAILMINE_WEB_DISPLAY_FONT_FILES})
add_custom_target(railmine_data DEPENDS ${RAILMINE_SITE}/railmine.data ${RAILMINE_DATA_LOADER})

# The game in the page: railmine.js loads railmine.wasm and railmine.data
# beside it; the page (web/) supplies #canvas and the hooks.
add_executable(railmine apps/railmine/WebMain.cpp)
target_link_libraries(railmine PRIVATE railmine_app)
add_dependencies(railmine railmine_data)
set_target_properties(railmine PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY "${RAILMINE_SITE}"
  LINK_DEPENDS "${RAILMINE_DATA_LOADER}")
# The download is what a first visit waits for: the link optimises for size
# (docs/web.md has the figures), the objects stay at the build's -O2 for the
# node program's speed.
target_link_options(railmine PRIVATE ${RAILMINE_WASM_LINK_OPTIONS} -Os
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_railmine_dump,_railmine_export_save,_railmine_import_save
  # What the page calls, and what the data package's loader calls as it unpacks.
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,FS_createPath,FS_createDataFile,FS_createPreloadedFile,addRunDependency,removeRunDependency
  --pre-js "${RAILMINE_DATA_LOADER}")

enable_testing()

# The node program against the native one (scripts/build-web names it):
# the driver scripts of tests/data/scripts and a day of the balancing tool
# must print and write the same bytes.
set(RAILMINE_NATIVE_EXE "" CACHE FILEPATH "The native railmine to compare the node program with")
if(RAILMINE_NATIVE_EXE)
  file(GLOB RAILMINE_COMPARED_SCRIPTS CONFIGURE_DEPENDS tests/data/scripts/*.txt)
  set(compare /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/compare-node ${RAILMINE_NATIVE_EXE}
    $<TARGET_FILE:railmine-node>)
  foreach(script IN LISTS RAILMINE_COMPARED_SCRIPTS)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME NodeMatchesNative.script.${name} COMMAND ${compare} --script ${script})
  endforeach()
  add_test(NAME NodeMatchesNative.simulate.1d COMMAND ${compare} --simulate 1d --strategy best-value)
  set_tests_properties(NodeMatchesNative.simulate.1d PROPERTIES TIMEOUT 600)
endif()

# The unit tests, built for wasm and run by node. Left out: the tests of the
# native program's processes (tests/apps/, and any that start the program or
# open the SQLite store), death tests (wasm has no fork), the window and fuzz
# tests; the comparisons above cover the program.
file(GLOB_RECURSE RAILMINE_WASM_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER RAILMINE_WASM_TEST_SOURCES EXCLUDE REGEX "/tests/(window|fuzz|apps|web)/")
# What a file uses is read here, so an edit of a test configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RAILMINE_WASM_TEST_SOURCES})
foreach(source IN LISTS RAILMINE_WASM_TEST_SOURCES)
  if(source MATCHES "/tests/support/RunRailmine[.]cpp$")
    continue()  # its temporary folders serve the unit tests too
  endif()
  file(STRINGS ${source} native_only REGEX "RunRailmine\\(|SqlitePreferenceStore|PacedSession|_EXIT\\(|_DEATH\\(")
  if(native_only)
    list(REMOVE_ITEM RAILMINE_WASM_TEST_SOURCES ${source})
  endif()
endforeach()
add_executable(railmine_tests ${RAILMINE_WASM_TEST_SOURCES})
target_include_directories(railmine_tests PRIVATE tests)
target_link_libraries(railmine_tests PRIVATE railmine_lib GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(railmine_tests PRIVATE
  RAILMINE_EXE="$<TARGET_FILE:railmine-node>" RAILMINE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
set_target_properties(railmine_tests PROPERTIES SUFFIX .js)
# The tests see the process's environment (GoogleTest's sharding, TMPDIR) as
# natively, and its own id (tests/support/NodeProcess.cpp).
file(WRITE "${CMAKE_BINARY_DIR}/node-environment.js"
  "Module.preRun = (Module.preRun || []).concat([function () { Object.assign(ENV, process.env); }]);\n")
target_link_options(railmine_tests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free --pre-js "${CMAKE_BINARY_DIR}/node-environment.js")
# Tests of pipes and FIFOs: emscripten's file systems have FIFOs only in
# name, and its pipe answers EAGAIN, not end of file, once the writer has
# closed. The game reads neither in the browser; the native suite runs them.
set(RAILMINE_WASM_NATIVE_ONLY_TESTS
  FolderFile.ReadsAtMostTheBoundWhateverTheSizeReported
  AnalyticsTest.OnlyARegularFileInTheDataFolderTakesTheEvents)
list(JOIN RAILMINE_WASM_NATIVE_ONLY_TESTS ":" native_only)
set(RAILMINE_WASM_TEST_SHARDS 8)
math(EXPR last "${RAILMINE_WASM_TEST_SHARDS} - 1")
foreach(shard RANGE ${last})
  add_test(NAME WasmUnitTests.shard${shard}
    COMMAND ${RAILMINE_NODE_COMMAND} $<TARGET_FILE:railmine_tests> --gtest_filter=-${native_only})
  set_tests_properties(WasmUnitTests.shard${shard} PROPERTIES TIMEOUT 900
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${RAILMINE_WASM_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()
