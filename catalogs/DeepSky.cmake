# The combined deep-sky database: file formats and the reader, the detail catalogues, the chart's
# deep-sky document part, name lookups and the advanced search; the deep-sky layer's computation
# and the rules of the list of visible objects.
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyDetails.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyObjectInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkyLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeepSkySettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VisibleObjectList.cpp)
target_link_libraries(catalogs_core PUBLIC platform utility observer_core chartcore)

# The writers of every deep-sky format: the tests build their fixtures with them, and the
# data-folder build writes the real database with them, so they are built with or without tests.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/testsupport/deepsky)
if(BUILD_TESTING)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/deepsky)
endif()
if(CORVEX_BUILD_BENCH)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench/deepsky)
endif()
