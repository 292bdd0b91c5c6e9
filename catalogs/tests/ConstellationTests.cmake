# Constellations: the sky-plane helpers, the data files (small ones written by the tests and the
# shipped ones), the figures and the layer's rules without a display; then the painting and the
# options sheet offscreen. The chart window's constellation commands are tested with it
# (app/tests).
corvex_add_test(constellations_tests
    SOURCES ConstellationDataTest.cpp ConstellationFigureTest.cpp ConstellationLayerTest.cpp
    LIBS star_chart_test_support PkgConfig::ERFA)
if(NOT TARGET constellation_test_support)
    add_library(constellation_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/ConstellationQtSupport.cpp)
    target_link_libraries(constellation_test_support PUBLIC star_chart_test_support Qt6::Widgets)
endif()
corvex_add_test(constellations_render_tests QT
    SOURCES ConstellationRenderTest.cpp ConstellationSheetTest.cpp
    LIBS constellation_test_support catalogs_ui Qt6::Test)
