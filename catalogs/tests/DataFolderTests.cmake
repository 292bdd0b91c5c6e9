# The data folder that scripts/prepare-data builds from public packages, read through the
# program's readers and checked against independent sources. Without the folder these tests fail
# (scripts/test prepares it before ctest); their label lets ctest -LE data leave them out.
if(NOT TARGET sky_data_tests)
    corvex_add_test(sky_data_tests STANDALONE
        SOURCES data/DataFolderFixture.cpp data/StarDataFolderTest.cpp data/ReferenceCheckTest.cpp
                data/DeepSkyDataFolderTest.cpp
        LIBS catalogs_core Qt6::Core PkgConfig::ERFA)
    target_compile_definitions(sky_data_tests PRIVATE
        CORVEX_DATA_FOLDER="${CMAKE_BINARY_DIR}/share/corvex"
        CORVEX_REFERENCE_FOLDER="${CMAKE_BINARY_DIR}/share/corvex-reference")
    set_tests_properties(sky_data_tests PROPERTIES LABELS data TIMEOUT 600)
endif()
