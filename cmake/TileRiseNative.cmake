# The libraries of the desktop backend: window (GLFW), OpenGL ES 3 with EGL, OpenAL, FreeType
# and HarfBuzz. All are found up front so that a missing one stops the configure with the
# package to install, not a compile error deep in the build.

find_package(glfw3 3.3 CONFIG QUIET)
find_package(Freetype QUIET)
pkg_check_modules(TILERISE_GLES QUIET IMPORTED_TARGET glesv2)
pkg_check_modules(TILERISE_EGL QUIET IMPORTED_TARGET egl)
pkg_check_modules(TILERISE_OPENAL QUIET IMPORTED_TARGET openal)
pkg_check_modules(TILERISE_HARFBUZZ QUIET IMPORTED_TARGET harfbuzz)

set(tilerise_native_missing "")
if(NOT TARGET glfw)
    list(APPEND tilerise_native_missing "GLFW 3 (libglfw3-dev)")
endif()
if(NOT TARGET Freetype::Freetype)
    list(APPEND tilerise_native_missing "FreeType (libfreetype-dev)")
endif()
if(NOT TILERISE_GLES_FOUND)
    list(APPEND tilerise_native_missing "OpenGL ES (libgles-dev)")
endif()
if(NOT TILERISE_EGL_FOUND)
    list(APPEND tilerise_native_missing "EGL (libegl-dev)")
endif()
if(NOT TILERISE_OPENAL_FOUND)
    list(APPEND tilerise_native_missing "OpenAL (libopenal-dev)")
endif()
if(NOT TILERISE_HARFBUZZ_FOUND)
    list(APPEND tilerise_native_missing "HarfBuzz (libharfbuzz-dev)")
endif()

if(tilerise_native_missing)
    list(JOIN tilerise_native_missing "\n  " missing)
    message(FATAL_ERROR
        "The desktop backend needs libraries that were not found:\n  ${missing}\n"
        "Install them with ./scripts/deps.sh, or configure with -DTILERISE_NATIVE=OFF "
        "for a build without a window.")
endif()

add_library(tilerise_native_libs INTERFACE)
target_link_libraries(tilerise_native_libs INTERFACE
    glfw
    PkgConfig::TILERISE_GLES
    PkgConfig::TILERISE_EGL
    PkgConfig::TILERISE_OPENAL
    Freetype::Freetype
    PkgConfig::TILERISE_HARFBUZZ)
