# Data catalog files for the tests and benchmarks of the chart's user catalogues: compiled from
# text lines by Catforge's own compiler (a sample in the layout of NGC 2000.0, and synthetic
# catalogues of any size).
add_library(catalogs_datacat_testsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/DataCatalogFixtures.cpp)
target_include_directories(catalogs_datacat_testsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(catalogs_datacat_testsupport PUBLIC catalogs_core catalog_format platform)
