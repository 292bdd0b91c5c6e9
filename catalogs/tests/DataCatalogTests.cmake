corvex_add_test(data_catalog_tests
    SOURCES DataCatalogReaderTest.cpp
    LIBS catalogs_core)
