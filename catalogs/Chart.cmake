# The catalogues' parts of the sky chart in the core library: the star catalogue's chart part, the
# star layer's computation (projection, hit test, designations and the rules of its drawing), the
# rules of the star lists, the object symbols the catalogue layers share, the quick catalog and the
# constellations with their layer's rules. Their painting, the constellation
# options sheet and the chart commands are in catalogs_ui (ui/CMakeLists.txt).
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StarCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarMotion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarCollection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarPositions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayerObjects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayerDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarListTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObjectSymbols.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Constellations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConstellationLayer.cpp)

if(CORVEX_BUILD_BENCH)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench/stars)
endif()
