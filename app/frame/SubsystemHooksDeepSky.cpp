/*
 * Passes the shut-down call on to the deep-sky reader's own release.
 */
#include "DeepSkyReader.h"
#include "SubsystemHooks.h"

void ReleaseDeepSkyTables() {
    FreeDeepSkyTables();
}
