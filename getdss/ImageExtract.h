/* The entry of the background-image plugin (get_dss), as the chart's background-image layer calls
 * it: one parameter block in, 0 returned when the FITS extract was written to OutputPath, else
 * one of the results below.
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

/* The entry's results; the chart tells the user what each means. */
enum {
    IMAGE_EXTRACT_DONE = 0,        /* the extract was written to OutputPath */
    IMAGE_EXTRACT_BAD_REQUEST = 1, /* a parameter is missing or not a number */
    IMAGE_EXTRACT_NO_PLATE = 2,    /* no plate in the plate folder covers the centre */
    IMAGE_EXTRACT_READ_FAILED = 3, /* a plate file could not be read */
    IMAGE_EXTRACT_NO_FOLDER = 4,   /* the plate folder does not exist or cannot be read */
    IMAGE_EXTRACT_WRITE_FAILED = 5 /* the extract could not be written to OutputPath */
};

/* The name the entry is exported under. */
#define IMAGE_EXTRACT_ENTRY "ImageExtract"
/* The plugin's file name in the plugin folder. */
#define IMAGE_EXTRACT_PLUGIN "libget_dss.so"

#ifdef __cplusplus
}
#endif

#endif
