# Shared build helpers: warnings on our own code, module libraries, test executables.

include(${CMAKE_CURRENT_LIST_DIR}/Dependencies.cmake)

set(DW_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
option(DW_UNITY_TESTS "Compile each test program's files together in batches" ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Warnings are errors in our presets and CI; a build with another compiler or library version
# than ours gets them as warnings and still builds.
function(dw_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(DW_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# dw_module(NAME SOURCES... [DEPS ...]): the library of one engine module or game subsystem.
# Modules are shared libraries: components register themselves from static initialisers in their
# own source files, and a shared library keeps (and initialises) every one of them.
function(dw_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} SHARED ${M_SOURCES})
    set_property(GLOBAL APPEND PROPERTY DW_ALL_MODULES ${name})
    target_include_directories(${name} PUBLIC ${DW_ROOT})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    dw_warnings(${name})
endfunction()

# Links module libraries into an executable, keeping each even when nothing names its symbols.
function(dw_link_modules target)
    target_link_libraries(${target} PRIVATE ${ARGN})
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
endfunction()

# dw_test(NAME SOURCES... MODULES ... [LABELS ...] [PROPERTIES ...]): one GoogleTest executable
# registered with
# ctest; its tests carry the labels (the "threads" tests are the ThreadSanitizer preset's) and
# the part of tests/ they sit in.
function(dw_test name)
    cmake_parse_arguments(T "" "" "SOURCES;MODULES;LIBS;LABELS;PROPERTIES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # A test program's files are compiled together in batches: each of them pulls in the same
    # heavy headers (GoogleTest, the JSON reader, the engine), which then cost once per batch.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${DW_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 6)
    dw_warnings(${name})
    dw_link_modules(${name} ${T_MODULES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ${T_PROPERTIES} LABELS "${T_LABELS}")
    dw_test_part(part)
    set_property(GLOBAL APPEND PROPERTY DW_TEST_PROGRAMS_${part} ${name})
endfunction()

# dw_test_part(VAR): the folder under tests/ of the current list (app, e2e, engine, game), the
# label of its tests, so that a pass can build and run one part: `ctest -L engine` after
# building the target engine_tests_all.
function(dw_test_part var)
    file(RELATIVE_PATH rel ${DW_ROOT}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" part "${rel}")
    set_property(GLOBAL APPEND PROPERTY DW_TEST_PARTS ${part})
    # On the folder: a discovered test's own LABELS property holds one value only.
    set_property(DIRECTORY PROPERTY LABELS ${part})
    set(${var} ${part} PARENT_SCOPE)
endfunction()

# dw_window_test(NAME TARGET [ARGS...]): runs the test program TARGET once more under a virtual
# display, on Mesa's software renderer; its windowed cases skip in the plain run without one.
function(dw_window_test name target)
    add_test(NAME ${name}
             COMMAND ${DW_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:${target}> ${ARGN})
    dw_test_part(part)
    # Mesa's own allocations are not ours to check for leaks.
    set_tests_properties(${name} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0")
endfunction()
