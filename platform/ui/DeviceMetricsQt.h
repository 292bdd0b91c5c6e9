// Device metrics of a Qt paint device or printer.
#pragma once

#include "DeviceMetrics.h"

class QPaintDevice;
class QPrinter;

DeviceMetrics MetricsFromPaintDevice(const QPaintDevice& device);
DeviceMetrics MetricsFromPrinter(const QPrinter& printer);
