# The browser build of the game (included by CMakeLists.txt when the compiler is emscripten). The
# same engine, game and runner sources as the desktop, except the engine's platform backends that
# the browser replaces with those of src/engine/web/.
get_filename_component(SR_WEB_DEPS "${SR_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${SR_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "${SR_WEB_DEPS} has no libraries: run `make web-deps`")
endif()

# Exceptions are caught by the code (JSON, routines, worker threads the browser refuses).
#   wasm: the browser's own exception instructions (a throw costs, a call does not);
#   js:   caught in JavaScript, which costs every call that may throw;
#   off:  (measuring only) the catches compiled away, a throw ends the page.
set(SR_WEB_EXCEPTIONS "wasm" CACHE STRING "How the browser build catches C++ exceptions: wasm, js or off")
# A build folder made when this was an ON/OFF switch: ON (catching) is now the browser's own way.
string(TOUPPER "${SR_WEB_EXCEPTIONS}" _eh)
if(_eh STREQUAL "ON" OR _eh STREQUAL "OFF")
    string(REPLACE "ON" "wasm" _eh "${_eh}")
    string(REPLACE "OFF" "off" _eh "${_eh}")
    set_property(CACHE SR_WEB_EXCEPTIONS PROPERTY TYPE STRING)
    set_property(CACHE SR_WEB_EXCEPTIONS PROPERTY VALUE "${_eh}")
    set(SR_WEB_EXCEPTIONS "${_eh}")
endif()
set(SR_WEB_FLAGS "")
if(SR_WEB_EXCEPTIONS STREQUAL "wasm")
    set(SR_WEB_FLAGS -fwasm-exceptions)
elseif(SR_WEB_EXCEPTIONS STREQUAL "js")
    set(SR_WEB_FLAGS -fexceptions)
elseif(NOT SR_WEB_EXCEPTIONS STREQUAL "off")
    message(FATAL_ERROR "SR_WEB_EXCEPTIONS is wasm, js or off, not ${SR_WEB_EXCEPTIONS}")
endif()
add_compile_options(${SR_WEB_FLAGS} -Wno-deprecated-experimental-coroutine)
add_link_options(${SR_WEB_FLAGS})

add_library(sr_web_deps INTERFACE)
target_include_directories(sr_web_deps SYSTEM INTERFACE "${SR_WEB_DEPS}/include" "${SR_WEB_DEPS}/include/SDL2"
                           "${SR_WEB_DEPS}/include/harfbuzz" "${SR_WEB_DEPS}/include/freetype2")
foreach(lib SDL2_ttf SDL2_image SDL2_mixer SDL2 harfbuzz freetype box2d sqlite3 z)
    target_link_libraries(sr_web_deps INTERFACE "${SR_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
# nlohmann-json is headers only: the system's copy, seen alone (not the rest of /usr/include).
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/json-include")
target_include_directories(sr_web_deps SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/json-include")

# ---- engine: the desktop's backends replaced by the browser's ----
set(SR_ENGINE_SOURCES "")
foreach(sub core render widgets platform audio physics animation media net)
    file(GLOB _src CONFIGURE_DEPENDS src/engine/${sub}/*.cpp)
    list(APPEND SR_ENGINE_SOURCES ${_src})
endforeach()
list(FILTER SR_ENGINE_SOURCES EXCLUDE REGEX
     "/src/engine/(net/HttpCurl|platform/PrefsStoreSqlite|media/VideoDecoder|platform/DisplayWindow|core/SharedLibrary)\\.cpp$")
file(GLOB SR_WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/web/*.cpp src/engine/web/*.c)
# The threads that run at once replace the C library's: linked as an object, ahead of every library.
list(FILTER SR_WEB_ENGINE_SOURCES EXCLUDE REGEX "/InlineThreads\\.c$")
add_library(sr_engine STATIC ${SR_ENGINE_SOURCES} ${SR_WEB_ENGINE_SOURCES})
target_include_directories(sr_engine PUBLIC src)
target_compile_definitions(sr_engine PUBLIC SR_SOURCE_ASSETS="/assets" SR_INSTALL_ASSETS="/assets")
target_compile_definitions(sr_engine PRIVATE SR_BUILD_FONTS="/assets/fonts")
target_link_libraries(sr_engine PUBLIC sr_web_deps)

# ---- game and runner, as on the desktop ----
set(SR_GAME_DIRS core data save battle skills input ui presentation startup services bot content)
set(SR_GAME_SOURCES "")
foreach(dir ${SR_GAME_DIRS})
    file(GLOB _src CONFIGURE_DEPENDS src/${dir}/*.cpp)
    list(APPEND SR_GAME_SOURCES ${_src})
endforeach()
add_library(sr_game STATIC ${SR_GAME_SOURCES})
target_link_libraries(sr_game PUBLIC sr_engine)
foreach(setting SR_ADMOB_BANNER_ID SR_ADMOB_INTERSTITIAL_ID SR_ADMOB_REWARDED_ID SR_ADMOB_TEST_DEVICE_ID
        SR_VIDEO_NETWORK_GAME_ID)
    target_compile_definitions(sr_game PUBLIC ${setting}="")
endforeach()

file(GLOB SR_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER SR_APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(sr_app STATIC ${SR_APP_SOURCES})
target_link_libraries(sr_app PUBLIC sr_game)

# ---- the page: script, wasm and the packed data ----
set(SR_WEB_OUT "${CMAKE_BINARY_DIR}/..")
set(SR_WEB_DATA "${CMAKE_BINARY_DIR}/webdata" CACHE PATH "The packed data folder, staged by scripts/web/build.sh")
add_executable(shadow-riser src/app/web/WebMain.cpp src/engine/web/InlineThreads.c)
target_link_libraries(shadow-riser PRIVATE sr_app)
set_target_properties(shadow-riser PROPERTIES OUTPUT_NAME "shadow-riser" SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${SR_WEB_OUT}")
target_link_options(shadow-riser PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXPORTED_FUNCTIONS=_main,_sr_web_run_script,_sr_web_state,_sr_web_object_point,_sr_web_free,_sr_web_mounted,_sr_web_sync,_sr_web_back,_sr_web_visibility,_sr_web_paste,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sFETCH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/library.js"
    "SHELL:--preload-file ${SR_WEB_DATA}@/assets")

# The battle frame's benchmark in the browser (scripts/web/bench_web.py), beside the page.
add_executable(bench-battle-web bench/web/bench_battle_web.cpp src/engine/web/InlineThreads.c)
target_link_libraries(bench-battle-web PRIVATE sr_app)
set_target_properties(bench-battle-web PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SR_WEB_OUT}/bench")
target_link_options(bench-battle-web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM=1 -sFETCH=1
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/library.js"
    "SHELL:--preload-file ${SR_WEB_DATA}@/assets")
set_target_properties(shadow-riser bench-battle-web PROPERTIES LINK_DEPENDS "${SR_WEB_DATA}.stamp")

# Exceptions in the browser (tests/web/exceptions_web.cpp; scripts/web/test_web.py opens its page).
add_executable(exceptions-web tests/web/exceptions_web.cpp)
target_link_libraries(exceptions-web PRIVATE sr_engine)
set_target_properties(exceptions-web PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SR_WEB_OUT}/tests")
target_link_options(exceptions-web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/library.js")
