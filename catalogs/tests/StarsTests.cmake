# Star catalogue tests: one program per group of readers.
if(NOT TARGET stars_test_support)
    add_library(stars_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/StarTestSupport.cpp)
    target_link_libraries(stars_test_support PUBLIC catalogs_testsupport corvex_testsupport GTest::gtest)
    # The synthetic skies of the star chart tests, here and in the chart window's tests (app/tests).
    add_library(star_chart_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/StarChartFixture.cpp)
    target_include_directories(star_chart_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(star_chart_test_support PUBLIC stars_test_support catalogs_core)
endif()
corvex_add_test(stars_tycho2_tests
    SOURCES Tycho2Test.cpp StarCrossIndexTest.cpp StarDesignationTest.cpp
    LIBS stars_test_support)
corvex_add_test(stars_gsc_tests SOURCES GscTest.cpp LIBS stars_test_support)
corvex_add_test(stars_gcvs_tests SOURCES GcvsTest.cpp LIBS stars_test_support)
corvex_add_test(stars_detail_tests SOURCES StarDetailTest.cpp LIBS stars_test_support)
# The star chart: collection, the star layer's rules, designations and hit tests (no display),
# then the painting of the stars offscreen. The stars in the chart window are tested with it
# (app/tests).
corvex_add_test(stars_chart_tests
    SOURCES StarMotionTest.cpp StarCollectionTest.cpp StarLayerTest.cpp StarLayerObjectsTest.cpp
            StarDrawingTest.cpp
    LIBS star_chart_test_support PkgConfig::ERFA)
corvex_add_test(stars_render_tests QT SOURCES StarRenderTest.cpp LIBS star_chart_test_support catalogs_ui)
# The star settings sheet offscreen on a synthetic field.
corvex_add_test(stars_sheet_tests QT SOURCES StarSheetTest.cpp LIBS star_chart_test_support catalogs_ui Qt6::Test)
# The levels dialog's rows and the star sheet's GSC page with and without the catalogues' files.
corvex_add_test(stars_missing_catalogs_tests QT SOURCES MissingStarCatalogsTest.cpp
    LIBS star_chart_test_support catalogs_ui Qt6::Test)
