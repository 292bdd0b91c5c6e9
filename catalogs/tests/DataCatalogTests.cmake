corvex_add_test(data_catalog_tests
    SOURCES DataCatalogReaderTest.cpp DataCatalogSetTest.cpp QuickCatalogTest.cpp CatalogLayersTest.cpp
    LIBS catalogs_datacat_testsupport star_chart_test_support PkgConfig::ERFA)
# The dialogs and the layers' painting offscreen.
corvex_add_test(data_catalog_ui_tests QT
    SOURCES DataCatalogDialogsTest.cpp QuickCatalogDialogTest.cpp CatalogRenderTest.cpp
        SymbolRasterTextTest.cpp
    LIBS catalogs_datacat_testsupport star_chart_test_support catalogs_ui Qt6::Test)
