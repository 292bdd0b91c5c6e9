# Star catalogues: Tycho-2 with its labels, names and cross-indexes, the Guide Star Catalog,
# the GCVS, the WDS, Hipparcos, the Bright Star Catalogue and binary orbits; which of the
# catalogues a data folder may lack it holds.
target_sources(catalogs_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StarFileAccess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatalogStrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegionBoundaries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tycho2Catalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarCrossIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StarDesignations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GscCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GcvsCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MappedCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WdsCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HipparcosCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Bsc5Catalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BinaryOrbits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataFolderCatalogs.cpp)
