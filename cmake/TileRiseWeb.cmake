# The browser build's libraries, in place of the find_package calls of the desktop build.
# The C libraries come from Debian's source packages, compiled with emcc by
# scripts/web-libs.sh into a cache outside the tree; the header-only ones are linked one by
# one into the build tree, so /usr/include itself is never on the compiler's path.

set(tilerise_web_prefix_file "${CMAKE_BINARY_DIR}/web-libs-prefix.txt")
execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/web-libs.sh" "${tilerise_web_prefix_file}"
    RESULT_VARIABLE tilerise_web_libs_status)
if(NOT tilerise_web_libs_status EQUAL 0)
    message(FATAL_ERROR "The browser build's C libraries could not be built (scripts/web-libs.sh)")
endif()
file(READ "${tilerise_web_prefix_file}" TILERISE_WEB_PREFIX)
string(STRIP "${TILERISE_WEB_PREFIX}" TILERISE_WEB_PREFIX)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/scripts/web-libs.sh")

set(tilerise_web_headers "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${tilerise_web_headers}")
foreach(lib nlohmann glm fmt stb)
    if(NOT IS_DIRECTORY "/usr/include/${lib}")
        message(FATAL_ERROR "/usr/include/${lib} is missing (./scripts/deps.sh installs it)")
    endif()
    file(CREATE_LINK "/usr/include/${lib}" "${tilerise_web_headers}/${lib}" SYMBOLIC)
endforeach()

function(tilerise_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE "${TILERISE_WEB_PREFIX}/include")
    set(libs "")
    foreach(lib IN LISTS ARGN)
        list(APPEND libs "${TILERISE_WEB_PREFIX}/lib/lib${lib}.a")
    endforeach()
    target_link_libraries(${name} INTERFACE ${libs})
endfunction()

# The same target names as the desktop build's, so that the targets linking them need not know.
tilerise_web_library(SQLite::SQLite3 sqlite3)
tilerise_web_library(PkgConfig::TILERISE_NETTLE nettle)
tilerise_web_library(PkgConfig::TILERISE_TEXT harfbuzz freetype unibreak thai datrie)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${tilerise_web_headers}")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE "${tilerise_web_headers}")
add_library(fmt::fmt-header-only INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE "${tilerise_web_headers}")
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)
add_library(tilerise_stb INTERFACE)
target_include_directories(tilerise_stb SYSTEM INTERFACE "${tilerise_web_headers}/stb")

# The npm tools of web/package.json (Closure for the glue, Playwright for the browser tests),
# installed into the build tree from the committed lock file; reinstalled when it changes.
set(TILERISE_WEB_NPM "${CMAKE_BINARY_DIR}/npm")
file(SHA256 "${PROJECT_SOURCE_DIR}/web/package-lock.json" tilerise_web_lock_hash)
if(NOT EXISTS "${TILERISE_WEB_NPM}/installed-${tilerise_web_lock_hash}")
    file(REMOVE_RECURSE "${TILERISE_WEB_NPM}")
    file(COPY "${PROJECT_SOURCE_DIR}/web/package.json" "${PROJECT_SOURCE_DIR}/web/package-lock.json"
        DESTINATION "${TILERISE_WEB_NPM}")
    execute_process(COMMAND npm ci --no-audit --no-fund --loglevel=error
        WORKING_DIRECTORY "${TILERISE_WEB_NPM}" RESULT_VARIABLE tilerise_web_npm_status)
    if(NOT tilerise_web_npm_status EQUAL 0)
        message(FATAL_ERROR "npm ci in ${TILERISE_WEB_NPM} failed: the browser build needs web/package.json's tools")
    endif()
    file(TOUCH "${TILERISE_WEB_NPM}/installed-${tilerise_web_lock_hash}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/web/package-lock.json")

# emcc's JavaScript passes need Debian's acorn (NODE_PATH) and our Closure, at every link.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs
    "EM_CLOSURE_COMPILER=${TILERISE_WEB_NPM}/node_modules/.bin/google-closure-compiler")

# Our static libraries go in whole (tilerise_link); CMake knows the flag for wasm-ld not.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The toolchain's clang 14 has only <experimental/coroutine> and warns at every co_await that
# it is deprecated; that is known and not the code's fault. C++ exceptions are caught in the
# game (the JSON parser reports errors by throwing), so they stay on.
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1)

# The two browser-build programs, from the same sources as the desktop's `tilerise`:
# - tilerise (tilerise.js + .wasm): the headless driver under Node, on the real file system
#   (NODERAWFS), the same line protocol on stdin and stdout as the native one;
# - tilerise_web (site/tilerise.js + .wasm + .data): the game on our own page (web/), its
#   assets packed into one download, its data folder on IndexedDB.
function(tilerise_add_web_programs)
    set(web "${PROJECT_SOURCE_DIR}/web")
    # The desktop's GL ES 3 renderer, input mapping and OpenAL mixer are plain GL, GLFW and
    # OpenAL: the browser has all three (WebGL 2, Emscripten's GLFW, Web Audio's OpenAL).
    tilerise_glob(web_sources "src/engine/platform/web/*.cpp" "src/engine/render/gl/*.cpp")
    foreach(shared NativeRenderer NativeInput OpenAlMixer NativeAudio)
        list(APPEND web_sources "${PROJECT_SOURCE_DIR}/src/engine/platform/native/${shared}.cpp")
    endforeach()
    tilerise_add_library(engine_web SOURCES ${web_sources} LINK engine engine_driver)

    # Node: the driver.
    target_link_options(tilerise PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
        -sWASM_ASYNC_COMPILATION=0 -sFETCH=1
        -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)

    # What a WebAssembly build most often gets wrong (coroutines, exceptions, RTTI, the
    # random draws), checked under Node by web/engine-smoke.
    add_executable(engine_smoke "${web}/engine-smoke/main.cpp")
    tilerise_link(engine_smoke PRIVATE engine)
    tilerise_warnings(engine_smoke)
    set_target_properties(engine_smoke PROPERTIES OUTPUT_NAME engine-smoke)
    target_link_options(engine_smoke PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
        -sEXIT_RUNTIME=1)

    find_program(TILERISE_NODE node REQUIRED)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    # The browser: the generated assets over the committed ones, staged into one folder.
    set(stage "${CMAKE_BINARY_DIR}/web-assets")
    set(media "${CMAKE_BINARY_DIR}/web-media")
    set(site "${CMAKE_BINARY_DIR}/site")
    add_custom_target(web_assets
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/assets" "${stage}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_BINARY_DIR}/assets" "${stage}"
        # Music and narration come in a package of their own after the title shows.
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${media}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${media}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${stage}/Music" "${media}/Music"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${stage}/voice" "${media}/voice"
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}/Music" "${stage}/voice"
        # Other languages' tables and faces: a package each, fetched when first needed.
        COMMAND ${TILERISE_NODE} "${web}/tools/packages.js" "${stage}" "${site}"
                "${CMAKE_BINARY_DIR}/web-lazy" ${Python3_EXECUTABLE}
                "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py"
        # The link below packs the stage; this stamp changes only when its content does.
        COMMAND ${TILERISE_NODE} "${web}/tools/stamp.js" "${CMAKE_BINARY_DIR}/web-assets.stamp"
                "${stage}"
        DEPENDS "${web}/tools/packages.js" "${web}/tools/stamp.js"
        BYPRODUCTS "${CMAKE_BINARY_DIR}/web-assets.stamp"
        COMMENT "Staging the browser's assets"
        VERBATIM)
    # After every asset the build generates (text tables, fonts, audio, art, and whatever
    # tools/ adds later).
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/tools")
        get_property(tool_targets DIRECTORY "${PROJECT_SOURCE_DIR}/tools" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(generated IN LISTS tool_targets)
            get_target_property(type ${generated} TYPE)
            if(type STREQUAL "UTILITY")
                add_dependencies(web_assets ${generated})
            endif()
        endforeach()
    endif()

    file(GLOB main_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/main/*.cpp")
    add_executable(tilerise_web ${main_sources})
    tilerise_link(tilerise_web PRIVATE game engine_headless engine_curl engine_web)
    target_compile_definitions(tilerise_web PRIVATE TILERISE_NATIVE=0 TILERISE_WEB_GAME=1)
    tilerise_warnings(tilerise_web)
    add_dependencies(tilerise_web web_assets)
    set_target_properties(tilerise_web PROPERTIES
        OUTPUT_NAME tilerise
        RUNTIME_OUTPUT_DIRECTORY "${site}")
    target_link_options(tilerise_web PRIVATE
        -sENVIRONMENT=web -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -lidbfs.js -lopenal -sFETCH=1
        "-sEXPORTED_RUNTIME_METHODS=['ccall']"
        "SHELL:--pre-js ${web}/pre.js"
        "SHELL:--preload-file ${stage}@/assets"
        # libthai's dictionary, where the library looks for it (Debian's libthai-data).
        "SHELL:--preload-file /usr/share/libthai/thbrk.tri@/usr/share/libthai/thbrk.tri")
    set_property(TARGET tilerise_web APPEND PROPERTY LINK_DEPENDS "${web}/pre.js"
        "${CMAKE_BINARY_DIR}/web-assets.stamp")
    if(TILERISE_WEB_CLOSURE)
        target_link_options(tilerise_web PRIVATE "SHELL:--closure 1")
    endif()

    # The site: the page, the icons, the media package and the offline worker over them.
    add_custom_target(web_site ALL
        COMMAND ${CMAKE_COMMAND} -E chdir "${site}" ${Python3_EXECUTABLE}
                "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" media.data
                "--preload" "${media}@/assets" "--js-output=media.js"
        COMMAND ${TILERISE_NODE} "${web}/tools/site.js" "${site}" "${web}/site"
                "${CMAKE_BINARY_DIR}/web-lazy/lazy-UI-Textures-thumb3/UI Textures/thumb3.png"
        DEPENDS "${web}/tools/site.js" "${web}/site/index.html" "${web}/site/app.js"
                "${web}/site/sw.js" "${web}/site/manifest.webmanifest"
        COMMENT "Laying out the site in ${site}"
        VERBATIM)
    add_dependencies(web_site tilerise_web)
endfunction()
