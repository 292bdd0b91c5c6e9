#include "ChartLayers.h"
