# Helpers that keep the per-folder CMakeLists short.

# corvex_test_suites(<prefix>)
# From here on in this folder (and its subfolders), the tests corvex_add_test declares share two
# programs instead of one each: <prefix>_suite for the tests without a display and
# <prefix>_windows_suite for the QT ones. Each test keeps its ctest entry, which runs the
# program's tests of that test's own source files only, in a process of its own with fresh XDG
# folders (platform/testing/TestGroup.h), so tests stay as independent as they were; the
# libraries are linked once per program rather than once per test.
macro(corvex_test_suites prefix)
    set(CORVEX_TEST_SUITE_PREFIX ${prefix})
endmacro()

# corvex_add_test(<name> SOURCES ... LIBS ... [QT] [STANDALONE] [SCALED]
#                 [DEFINITIONS ...] [INCLUDES ...] [DEPENDS ...])
# One ctest entry, <name>. QT selects the Qt test main (offscreen QApplication); otherwise the
# core test main (no display). Both give every run fresh XDG folders and the C locale.
# DEFINITIONS, INCLUDES and DEPENDS are the test's own compile definitions, include folders and
# the targets it needs built. Inside corvex_test_suites the test joins its folder's program (its
# definitions stay on its own files; its include folders reach the whole program); STANDALONE
# keeps it a program of its own. SCALED adds a second entry, <name>_scale2, that runs the same tests
# with QT_SCALE_FACTOR=2, as on a high-density screen.
function(corvex_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(T "QT;STANDALONE;SCALED" "" "SOURCES;LIBS;DEFINITIONS;INCLUDES;DEPENDS" ${ARGN})
    set(environment "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96;LC_ALL=C;CORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(CORVEX_SANITIZE)
        list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()

    if(NOT CORVEX_TEST_SUITE_PREFIX OR T_STANDALONE)
        add_executable(${name} ${T_SOURCES})
        _corvex_test_main(${name} "${T_QT}")
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
        target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
        target_include_directories(${name} PRIVATE ${T_INCLUDES})
        if(T_DEPENDS)
            add_dependencies(${name} ${T_DEPENDS})
        endif()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
        if(T_SCALED)
            add_test(NAME ${name}_scale2 COMMAND ${name})
            set_tests_properties(${name}_scale2 PROPERTIES ENVIRONMENT "${environment};QT_SCALE_FACTOR=2" TIMEOUT 600)
        endif()
        return()
    endif()

    if(T_QT)
        set(program ${CORVEX_TEST_SUITE_PREFIX}_windows_suite)
    else()
        set(program ${CORVEX_TEST_SUITE_PREFIX}_suite)
    endif()
    if(NOT TARGET ${program})
        add_executable(${program})
        _corvex_test_main(${program} "${T_QT}")
        target_link_libraries(${program} PRIVATE GTest::gtest GTest::gmock)
        set_property(GLOBAL APPEND PROPERTY CORVEX_TEST_SUITES ${program})
    endif()
    # The test's name stands for its libraries and include folders: an interface the program
    # links. Its definitions reach its own files only, as when it was a program of its own.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${T_LIBS})
    target_include_directories(${name} INTERFACE ${T_INCLUDES})
    target_link_libraries(${program} PRIVATE ${name})
    if(T_DEPENDS)
        add_dependencies(${program} ${T_DEPENDS})
    endif()
    get_target_property(program_dir ${program} SOURCE_DIR)

    set(files "")
    foreach(source IN LISTS T_SOURCES)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        target_sources(${program} PRIVATE "${path}")
        if(T_DEFINITIONS)
            set_property(SOURCE "${path}" DIRECTORY "${program_dir}" APPEND PROPERTY COMPILE_DEFINITIONS ${T_DEFINITIONS})
        endif()
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        list(APPEND files "${relative}")
        set_property(GLOBAL APPEND PROPERTY CORVEX_SUITE_FILES_${program} "${relative}")
    endforeach()
    list(JOIN files ":" group)
    add_test(NAME ${name}
             COMMAND ${program} --corvex_test_files=${group}
                     --corvex_suite_list=${CMAKE_BINARY_DIR}/test-suites/${program}.txt)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    if(T_SCALED)
        add_test(NAME ${name}_scale2
                 COMMAND ${program} --corvex_test_files=${group}
                         --corvex_suite_list=${CMAKE_BINARY_DIR}/test-suites/${program}.txt)
        set_tests_properties(${name}_scale2 PROPERTIES ENVIRONMENT "${environment};QT_SCALE_FACTOR=2" TIMEOUT 600)
    endif()
endfunction()

function(_corvex_test_main target qt)
    target_compile_options(${target} PRIVATE ${CORVEX_TEST_COMPILE_OPTIONS})
    # A fixture in an anonymous namespace is sound in a test file of its own; gcc only warns about
    # it because a unity batch includes that file.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    if(qt)
        target_link_libraries(${target} PRIVATE corvex_qt_testmain)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    else()
        target_link_libraries(${target} PRIVATE corvex_testmain)
    endif()
endfunction()

# Writes, for each shared test program, the list of its tests' source files that its groups check
# their program against; called once at the end of the configuration.
function(corvex_write_test_suite_lists)
    get_property(programs GLOBAL PROPERTY CORVEX_TEST_SUITES)
    foreach(program IN LISTS programs)
        get_property(files GLOBAL PROPERTY CORVEX_SUITE_FILES_${program})
        list(REMOVE_DUPLICATES files)
        list(JOIN files "\n" text)
        set(list ${CMAKE_BINARY_DIR}/test-suites/${program}.txt)
        set(old "")
        if(EXISTS ${list})
            file(READ ${list} old)
        endif()
        if(NOT old STREQUAL "${text}\n")
            file(WRITE ${list} "${text}\n")
        endif()
    endforeach()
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

# corvex_add_help_pages(<target> SOURCE <folder> [DESTINATION <subfolder>] [STYLESHEET <file>]):
# the hand-written help pages (*.htm) of a folder. They go to share/corvex-help (or a subfolder of
# it) beside bin/: in the build tree, where the programs and their tests find them from their own
# folder, and under the install prefix. The style sheet, when given, is shipped as help.css.
# The help is not part of the data folder, which scripts/prepare-data replaces as a whole.
function(corvex_add_help_pages target)
    cmake_parse_arguments(H "" "SOURCE;DESTINATION;STYLESHEET" "" ${ARGN})
    file(GLOB pages CONFIGURE_DEPENDS ${H_SOURCE}/*.htm)
    set(folder share/corvex-help)
    if(H_DESTINATION)
        string(APPEND folder /${H_DESTINATION})
    endif()
    set(copies)
    foreach(page IN LISTS pages)
        get_filename_component(name ${page} NAME)
        list(APPEND copies ${page} ${name})
    endforeach()
    if(H_STYLESHEET)
        list(APPEND copies ${H_STYLESHEET} help.css)
        install(FILES ${H_STYLESHEET} DESTINATION ${folder} RENAME help.css)
    endif()
    set(outputs)
    while(copies)
        list(POP_FRONT copies from name)
        set(to ${CMAKE_BINARY_DIR}/${folder}/${name})
        add_custom_command(OUTPUT ${to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to} DEPENDS ${from} VERBATIM)
        list(APPEND outputs ${to})
    endwhile()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    install(FILES ${pages} DESTINATION ${folder})
endfunction()

# What moc writes for a library (its meta-object tables and the switches that reach the slots)
# runs no faster at -O3 and compiles a sixth faster at -O1: every library's mocs_compilation.cpp
# takes that in a release build. Called once at the end of the configuration.
function(corvex_set_moc_compile_options)
    _corvex_targets_below("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
            continue()
        endif()
        get_target_property(automoc ${target} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        get_target_property(bindir ${target} BINARY_DIR)
        set_source_files_properties("${bindir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                                    PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O1>)
    endforeach()
endfunction()

# corvex_install_program(<program> DESKTOP <entry> ICON <svg>): the program in bin, finding the
# shared libraries in lib/corvex through its run path; its desktop entry in share/applications;
# and its icon in the desktop's default icon theme (hicolor) under the program's name, which the
# entry's Icon= line gives.
function(corvex_install_program program)
    cmake_parse_arguments(P "" "DESKTOP;ICON" "" ${ARGN})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/corvex")
    install(TARGETS ${program} RUNTIME DESTINATION bin)
    install(FILES ${P_DESKTOP} DESTINATION share/applications)
    install(FILES ${P_ICON} DESTINATION share/icons/hicolor/scalable/apps RENAME ${program}.svg)
endfunction()

# corvex_install_data_folder(<folder>): the data folder that scripts/prepare-data builds, in
# share/corvex. It is not built with the programs, so an install before it has been built says so
# and installs the rest. (The install test points CORVEX_INSTALL_DATA_FROM at a folder of its own.)
function(corvex_install_data_folder folder)
    install(CODE "
        if(NOT DEFINED CORVEX_INSTALL_DATA_FROM)
            set(CORVEX_INSTALL_DATA_FROM \"${folder}\")
        endif()
        if(IS_DIRECTORY \"\${CORVEX_INSTALL_DATA_FROM}\")
            file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/corvex\" TYPE DIRECTORY
                 FILES \"\${CORVEX_INSTALL_DATA_FROM}/\")
        else()
            message(WARNING \"The data folder is not installed: it has not been built \"
                \"(\${CORVEX_INSTALL_DATA_FROM} does not exist). Without it the programs have no stars, \"
                \"deep-sky objects or maps to show. Build it with scripts/prepare-data \"
                \"\${CORVEX_INSTALL_DATA_FROM} (scripts/run and scripts/test do), then install again.\")
        endif()")
endfunction()
