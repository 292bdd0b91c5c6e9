# The catalogues' parts of the sky chart: the star catalogue's chart part and the quick catalog in
# the core library; the star, deep-sky, constellation, data-catalog and quick-catalog layers join
# the program's window library, corvex_ui.
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StarCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickCatalog.cpp)

set_property(GLOBAL APPEND PROPERTY CORVEX_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/StarLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/DeepSkyLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/ConstellationLayer.cpp)
set_property(GLOBAL APPEND PROPERTY CORVEX_UI_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/ui)
set_property(GLOBAL APPEND PROPERTY CORVEX_UI_LIBS catalogs_core)
