# Helpers that keep the per-folder CMakeLists short.

# corvex_add_test(<name> SOURCES ... LIBS ... [QT])
# One ctest entry per test program. QT selects the Qt test main (offscreen QApplication);
# otherwise the core test main (no display). Both give every run fresh XDG folders and the C locale.
function(corvex_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE corvex_qt_testmain)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    else()
        target_link_libraries(${name} PRIVATE corvex_testmain)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96;LC_ALL=C;CORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()

# corvex_add_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program, not run by ctest.
function(corvex_add_bench name)
    if(NOT CORVEX_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
