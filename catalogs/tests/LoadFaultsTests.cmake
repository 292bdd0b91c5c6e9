# The user's own catalogue files (the quick catalog, the catalogue prefix list) read on a disk that
# fails on cue: a program of its own, which stands between the whole process and the C library's
# file calls.
corvex_add_test(catalog_load_faults_tests QT STANDALONE SOURCES CatalogLoadFaultsTest.cpp
    LIBS catalogs_ui corvex_testfaults Qt6::Test)
# The catalogue prefix list kept in a new file for the rest of a run: a program of its own, whose
# run no other test of the per-user CatExt.dat shares.
corvex_add_test(catalog_prefix_list_tests STANDALONE SOURCES PrefixListKeptTest.cpp
    LIBS catalogs_core corvex_testfaults)
