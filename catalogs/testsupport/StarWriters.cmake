target_sources(catalogs_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataFileWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tycho2Writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GscPacker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GcvsWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarDetailWriters.cpp)
