# User data catalogs: reading the data catalog files (.cvd) that Catforge compiles, with the
# codecs of the Catforge format library.
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataCatalogSet.cpp)
target_link_libraries(catalogs_core PUBLIC catforge_format)
