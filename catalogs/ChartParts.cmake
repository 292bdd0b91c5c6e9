# The catalogues' parts of the sky chart: the star catalogue's chart part, the star layer's
# computation (projection, hit test, designations and the rules of its drawing), the quick
# catalog and the constellations with the sky-plane drawing helpers in the core library; the
# painting of the stars and the deep-sky, constellation, data-catalog and quick-catalog layers,
# the constellation options sheet and commands join the program's window library, corvex_ui.
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StarCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarMotion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarCollection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarPositions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayerObjects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarLayerDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Constellations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConstellationLayer.cpp)

set_property(GLOBAL APPEND PROPERTY CORVEX_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/StarLayerDraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/StarBitmaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/DeepSkyLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/ConstellationLayerDraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/ConstellationSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/ConstellationCommands.cpp)
set_property(GLOBAL APPEND PROPERTY CORVEX_UI_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/ui)
set_property(GLOBAL APPEND PROPERTY CORVEX_UI_LIBS catalogs_core)

if(CORVEX_BUILD_BENCH)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench/stars)
endif()
