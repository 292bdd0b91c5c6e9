# Constellations: the sky-plane helpers, the data files (small ones written by the tests and the
# shipped ones), the figures and the layer's rules without a display; then the painting, the
# options sheet and the chart view's commands offscreen.
corvex_add_test(constellations_tests
    SOURCES StarChartFixture.cpp ConstellationDataTest.cpp ConstellationFigureTest.cpp
            ConstellationLayerTest.cpp
    LIBS stars_test_support catalogs_core PkgConfig::ERFA)
corvex_add_test(constellations_render_tests QT
    SOURCES StarChartFixture.cpp ConstellationQtSupport.cpp ConstellationRenderTest.cpp ConstellationSheetTest.cpp
            ConstellationChartViewTest.cpp
    LIBS stars_test_support corvex_ui Qt6::Test)
