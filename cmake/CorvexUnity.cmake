# Unity builds: the source files of a target that may be compiled together are, in batches of up
# to CORVEX_UNITY_BATCH, so the Qt and project headers they share are read once per batch rather
# than once per file. cmake/unity_groups.py plans the batches from the sources themselves at every
# configure, so a new file needs no list: two files share a batch only when neither's file-local
# names (helpers, constants, types, macros) are words of the other and neither would see a header
# the other lacks in a way that could change what a name means; the rest compile on their own.
option(CORVEX_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(CORVEX_UNITY_BATCH 8 CACHE STRING "Most source files in one unity batch")

# Every target of a folder and its subfolders.
function(_corvex_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _corvex_targets_below("${sub}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Plans the batches of every target of the tree, and checks that no program holds two classes of
# one name (which linking several test groups into one program could bring together); called
# once at the end of the configuration.
function(corvex_plan_unity_builds)
    set(batch ${CORVEX_UNITY_BATCH})
    if(NOT CORVEX_UNITY_BUILD)
        set(batch 1)
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    _corvex_targets_below("${PROJECT_SOURCE_DIR}" targets)
    set(manifest "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(paths "")
        foreach(source IN LISTS sources)
            if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
                continue()
            endif()
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
            # Generated sources and sources with settings of their own compile alone.
            get_source_file_property(generated "${path}" DIRECTORY "${dir}" GENERATED)
            get_source_file_property(definitions "${path}" DIRECTORY "${dir}" COMPILE_DEFINITIONS)
            get_source_file_property(options "${path}" DIRECTORY "${dir}" COMPILE_OPTIONS)
            get_source_file_property(includes "${path}" DIRECTORY "${dir}" INCLUDE_DIRECTORIES)
            if(generated OR definitions OR options OR includes OR NOT EXISTS "${path}")
                continue()
            endif()
            list(APPEND paths "${path}")
        endforeach()
        list(LENGTH paths count)
        if(count GREATER 1)
            list(JOIN paths ";" joined)
            string(APPEND manifest "${target}\t${dir}\t${joined}\n")
        endif()
    endforeach()
    set(work ${CMAKE_BINARY_DIR}/unity)
    file(MAKE_DIRECTORY ${work})
    file(WRITE ${work}/manifest.txt "${manifest}")
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py
                ${work}/manifest.txt ${work}/groups.cmake ${PROJECT_SOURCE_DIR} ${batch}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake/unity_groups.py: see above")
    endif()
    include(${work}/groups.cmake)
endfunction()
