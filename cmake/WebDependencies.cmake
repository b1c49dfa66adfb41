# The libraries of the browser build, under the target names the native
# build gets from find_package. scripts/build-web configures with emcmake.
#
# The header-only libraries are Debian's own (the same versions as the native
# build): each one's folder is linked into a folder of this build, since the
# host's /usr/include as a whole holds glibc's headers, which must not mix
# with emscripten's. fmt is used header-only. SDL2 and FreeType are Debian's
# sources built for wasm by scripts/build-web into RAILMINE_WEB_DEPS; stb's
# implementation, a library of its own on Debian, is compiled with the engine
# from the same headers.

# clang's warnings where they differ from GCC's: -Wshadow=local is GCC's
# spelling, and the browser's libc++ has coroutines only as the TS had them
# (platform/compat/Coroutine.h).
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
# Exceptions as WebAssembly's own (the script driver and the command line
# throw and catch); emscripten's JavaScript ones would slow every call. Every
# library of the build, GoogleTest too, is compiled so.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(RAILMINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/build-web installed SDL2 and FreeType for wasm")
foreach(lib SDL2 freetype)
  if(NOT EXISTS "${RAILMINE_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${RAILMINE_WEB_DEPS}/lib/lib${lib}.a is missing: build with scripts/build-web")
  endif()
endforeach()

set(RAILMINE_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${RAILMINE_HOST_HEADERS}")
foreach(dir glm nlohmann fmt CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/build-web installs its Debian package")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${RAILMINE_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()

function(railmine_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RAILMINE_HOST_HEADERS}")
endfunction()
railmine_header_library(glm::glm)
railmine_header_library(nlohmann_json::nlohmann_json)
railmine_header_library(CLI11::CLI11)
railmine_header_library(fmt::fmt)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# stb's implementation is src/platform/web/StbImplementation.cpp, part of the engine here.
railmine_header_library(PkgConfig::STB)

add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION "${RAILMINE_WEB_DEPS}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RAILMINE_WEB_DEPS}/include/freetype2")
add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${RAILMINE_WEB_DEPS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RAILMINE_WEB_DEPS}/include")

# GoogleTest from Debian's sources, for the tests that run under node.
if(NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

