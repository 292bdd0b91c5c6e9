/* The entry of the background-image plugin (get_dss), as the chart's background-image layer calls
 * it: one parameter block in, 0 returned when the FITS extract was written to OutputPath.
 *
 * The plugin is a shared library in the program's plugin folder, opened by its absolute path; the
 * entry is looked up by the name "ImageExtract". The block is laid out as the compiler lays out
 * this structure on the platform both are built for (natural alignment, 64-bit pointers).
 */
#ifndef CORVEX_IMAGE_EXTRACT_H
#define CORVEX_IMAGE_EXTRACT_H

#include <stdint.h>

#ifdef __cplusplus
class QWidget;
extern "C" {
#else
typedef struct QWidget QWidget;
#endif

typedef struct ImageExtractParams {
    /* The plugin's own folder in the user's data folder ("RealSky"), ending with a separator. */
    const char* UserFolder;
    /* The drive or folder that holds the plate data. */
    const char* PlateFolder;
    /* The FITS file to write. */
    const char* OutputPath;
    /* Which survey: 1 the northern part, 2 the southern part, 3 the DSS plates. */
    int32_t SurveyPart;
    /* Always 1. */
    int32_t Reserved;
    /* The plate data's compression factor (1, 2, 4, 5, 10, ... 500). */
    int32_t Compression;
    /* The centre of the extract, J2000, radians. */
    double RA;
    double Dec;
    /* The size of the extract, arcminutes. */
    double WidthArcmin;
    double HeightArcmin;
    /* The program's main window (may be null). */
    QWidget* MainWindow;
} ImageExtractParams;

typedef int (*ImageExtractFunction)(ImageExtractParams* params);

/* The name the entry is exported under. */
#define IMAGE_EXTRACT_ENTRY "ImageExtract"
/* The plugin's file name in the plugin folder. */
#define IMAGE_EXTRACT_PLUGIN "libget_dss.so"

#ifdef __cplusplus
}
#endif

#endif
