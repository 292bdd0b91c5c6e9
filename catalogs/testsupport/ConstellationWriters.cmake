# Writers of the constellation data files: the figure table, the boundaries and the name anchors.
target_sources(catalogs_testsupport PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ConstellationWriters.cpp)
