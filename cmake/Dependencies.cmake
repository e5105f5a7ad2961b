# Every library and tool the build uses, each with the Debian package it comes from (the same
# list as scripts/setup-deps). A missing one stops the configure step and names the package to
# install: no module or test is quietly left out of a build.
#
# Found here, at the top of the tree, so the imported targets are seen by every folder.

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "pkg-config is missing: install the Debian package pkg-config "
                        "(scripts/setup-deps installs every dependency)")
endif()

function(dw_missing what package)
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package} "
                        "(scripts/setup-deps installs every dependency)")
endfunction()

# dw_require_package(NAME PACKAGE [find_package arguments...]): a CMake package.
macro(dw_require_package name package)
    find_package(${name} QUIET ${ARGN})
    if(NOT ${name}_FOUND)
        dw_missing(${name} ${package})
    endif()
endmacro()

# dw_require_pkgconfig(PREFIX MODULE PACKAGE): a pkg-config module, as PkgConfig::PREFIX.
macro(dw_require_pkgconfig prefix module package)
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
    if(NOT ${prefix}_FOUND)
        dw_missing(${module} ${package})
    endif()
endmacro()

find_package(Threads REQUIRED)
dw_require_package(glm libglm-dev)
dw_require_package(spdlog libspdlog-dev)
dw_require_package(fmt libfmt-dev)
dw_require_package(nlohmann_json nlohmann-json3-dev)
dw_require_package(SDL2 libsdl2-dev)
dw_require_package(Bullet libbullet-dev)
dw_require_package(CURL libcurl4-openssl-dev)
dw_require_package(CLI11 libcli11-dev)
dw_require_pkgconfig(SQLITE3 sqlite3 libsqlite3-dev)
dw_require_pkgconfig(SPNG spng libspng-dev)
dw_require_pkgconfig(EPOXY epoxy libepoxy-dev)
dw_require_pkgconfig(IMGUI imgui libimgui-dev)

if(DW_BUILD_TESTS)
    dw_require_package(GTest libgtest-dev)
    if(NOT TARGET GTest::gmock)
        dw_missing(GoogleMock libgmock-dev)
    endif()
    # The tests that draw run in a window on a virtual display (see dw_window_test).
    find_program(DW_XVFB_RUN xvfb-run)
    if(NOT DW_XVFB_RUN)
        dw_missing(xvfb-run xvfb)
    endif()
endif()
if(DW_BUILD_BENCH)
    dw_require_package(benchmark libbenchmark-dev)
endif()
# A local HTTP server for the web-request and promotion tests and benchmarks.
if(DW_BUILD_TESTS OR DW_BUILD_BENCH)
    dw_require_pkgconfig(HTTPLIB cpp-httplib libcpp-httplib-dev)
endif()
