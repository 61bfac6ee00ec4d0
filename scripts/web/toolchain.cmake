# The browser build's toolchain: Debian's emscripten, with the libraries built by build-deps.sh.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(SR_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build-web/deps/prefix" CACHE PATH "The libraries built for the browser")
list(APPEND CMAKE_FIND_ROOT_PATH "${SR_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${SR_WEB_DEPS}")
