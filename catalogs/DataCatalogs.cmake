# User data catalogs and the quick catalog: reading the data catalog files (.cvd) that Catforge
# compiles, with the codecs of the catalog format library (format/); the chart's catalog set with
# its lookups and search; the quick catalog file (.qct); and the two layers' computation and
# drawing plans (their painting is in catalogs_ui).
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatalogSymbolPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalogFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalogFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalogLayer.cpp)
target_link_libraries(catalogs_core PUBLIC catalog_format)

if(CORVEX_BUILD_BENCH)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench/datacat)
endif()
