# User data catalogs: reading the data catalog files (.cvd) that Catforge compiles, with the
# codecs of the catalog format library (format/).
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogSet.cpp)
target_link_libraries(catalogs_core PUBLIC catalog_format)
