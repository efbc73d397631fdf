# Helpers that turn the source folders into targets. Every list is a glob with
# CONFIGURE_DEPENDS, so adding a file under a folder needs no edit here.

# Sources matching the given globs (relative to the source root), sorted so that the
# build does not depend on the order the file system returns.
function(tilerise_glob out)
    set(patterns "")
    foreach(pattern IN LISTS ARGN)
        list(APPEND patterns "${PROJECT_SOURCE_DIR}/${pattern}")
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A static library of the given sources, or an interface library when a folder has none
# yet, so that the targets linking it need not know which.
function(tilerise_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK;LINK_PRIVATE")
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        tilerise_link(${name} PUBLIC ${ARG_LINK})
        tilerise_link(${name} PRIVATE ${ARG_LINK_PRIVATE})
        tilerise_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        tilerise_link(${name} INTERFACE ${ARG_LINK} ${ARG_LINK_PRIVATE})
    endif()
endfunction()

# target_link_libraries, but our own static libraries go in whole. Component types register
# themselves by name from static initialisers, and a scene file may be the only thing that
# names one: a plain archive would drop such an object file and its registration with it.
function(tilerise_link target scope)
    set(items "")
    foreach(lib IN LISTS ARGN)
        if(TARGET ${lib})
            get_target_property(type ${lib} TYPE)
            get_target_property(imported ${lib} IMPORTED)
            if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
                set(lib "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
            endif()
        endif()
        list(APPEND items "${lib}")
    endforeach()
    target_link_libraries(${target} ${scope} ${items})
endfunction()

function(tilerise_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # g++ 12 reports overlapping copies inside libstdc++'s own std::string::replace and
    # insert at -O2 (GCC bug 105651): warnings about correct code that no source can fix.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(TILERISE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Settings shared by every test and benchmark program: they find assets/ and tests/fixtures/
# through TILERISE_SOURCE_DIR and run from the source root.
function(tilerise_test_program target)
    tilerise_link(${target} PRIVATE game engine_headless ${ARGN})
    target_compile_definitions(${target} PRIVATE TILERISE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    tilerise_warnings(${target})
endfunction()

# One GoogleTest program per test folder: DIR/*.cpp plus DIR/harness/*.cpp, its tests
# registered with CTest under LABEL (unit, scenario, image). Extra libraries after LIBS,
# for example engine_native for tests that draw.
#   tilerise_add_test_dir(tests/image image LIBS engine_native)
# TARGET names the program when two folders share a label.
function(tilerise_add_test_dir dir label)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "TARGET" "LIBS")
    file(GLOB sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
        "${PROJECT_SOURCE_DIR}/${dir}/harness/*.cpp")
    if(NOT sources)
        return()
    endif()
    list(SORT sources)
    set(target ${label}_tests)
    if(ARG_TARGET)
        set(target ${ARG_TARGET})
    endif()
    add_executable(${target} ${sources})
    tilerise_test_program(${target} GTest::gtest_main GTest::gmock ${ARG_LIBS})
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        TEST_PREFIX "${label}."
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        PROPERTIES LABELS ${label})
endfunction()

# The benchmarks of one folder in one program, run by CTest as a single short pass so that CI
# at least executes every one of them; real measurements run the program directly.
#   tilerise_add_benchmarks(tests/bench)
# Those that need a display (drawing with GL ES 3, the program in a window) have a program of
# their own, labelled image so that the test command runs it under xvfb-run; without a
# display each of them reports that it was skipped:
#   tilerise_add_benchmarks(tests/bench/gl TARGET gl_benchmarks LABEL image LIBS engine_native)
function(tilerise_add_benchmarks dir)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TARGET;LABEL" "LIBS")
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    list(SORT sources)
    set(target benchmarks)
    if(ARG_TARGET)
        set(target ${ARG_TARGET})
    endif()
    set(label bench)
    if(ARG_LABEL)
        set(label ${ARG_LABEL})
    endif()
    find_package(benchmark REQUIRED)
    add_executable(${target} ${sources})
    tilerise_test_program(${target} benchmark::benchmark_main ${ARG_LIBS})
    add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0.01)
    set_tests_properties(${target} PROPERTIES
        LABELS ${label}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
endfunction()

# A test or benchmark program outside tests/scenario that starts the real game program
# through tests/scenario/harness/HeadlessProcess and plays it to a board (FullBoard).
function(tilerise_starts_game target)
    target_sources(${target} PRIVATE
        "${PROJECT_SOURCE_DIR}/tests/scenario/harness/HeadlessProcess.cpp"
        "${PROJECT_SOURCE_DIR}/tests/scenario/harness/FullBoard.cpp")
    target_compile_definitions(${target} PRIVATE TILERISE_BINARY="$<TARGET_FILE:tilerise>")
    add_dependencies(${target} tilerise)
endfunction()
