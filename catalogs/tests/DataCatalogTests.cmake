corvex_add_test(data_catalog_tests
    SOURCES DataCatalogReaderTest.cpp DataCatalogSetTest.cpp QuickCatalogTest.cpp CatalogLayersTest.cpp
    LIBS catalogs_datacat_testsupport star_chart_test_support PkgConfig::ERFA)
