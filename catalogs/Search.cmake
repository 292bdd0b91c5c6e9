# The rules of the advanced object search that the deep-sky and the data-catalog halves share.
target_sources(catalogs_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CatalogSearch.cpp)
