# Star catalogue tests: one program per group of readers.
if(NOT TARGET stars_test_support)
    add_library(stars_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/StarTestSupport.cpp)
    target_link_libraries(stars_test_support PUBLIC catalogs_testsupport corvex_testsupport GTest::gtest)
endif()
corvex_add_test(stars_tycho2_tests
    SOURCES Tycho2Test.cpp StarCrossIndexTest.cpp StarDesignationTest.cpp
    LIBS stars_test_support)
corvex_add_test(stars_gsc_tests SOURCES GscTest.cpp LIBS stars_test_support)
corvex_add_test(stars_gcvs_tests SOURCES GcvsTest.cpp LIBS stars_test_support)
corvex_add_test(stars_detail_tests SOURCES StarDetailTest.cpp LIBS stars_test_support)
# The star chart: collection, the star layer's rules, designations and hit tests (no display),
# then the painting of the stars offscreen.
corvex_add_test(stars_chart_tests
    SOURCES StarChartFixture.cpp StarMotionTest.cpp StarCollectionTest.cpp StarLayerTest.cpp
            StarLayerObjectsTest.cpp StarDrawingTest.cpp
    LIBS stars_test_support catalogs_core PkgConfig::ERFA)
corvex_add_test(stars_render_tests QT
    SOURCES StarChartFixture.cpp StarRenderTest.cpp StarChartViewTest.cpp
    LIBS stars_test_support corvex_ui)
