# The position rules of the advanced object search, asked directly and through both halves of the
# search: the deep-sky database and a compiled user data catalog.
corvex_add_test(catalog_search_tests SOURCES CatalogSearchTest.cpp
    LIBS catalogs_deepsky_testsupport catalogs_datacat_testsupport catalogs_core corvex_testsupport)
