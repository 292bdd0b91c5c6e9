#!/usr/bin/env bash
# Writes GeodesicReference.inc: distances and azimuths between pairs of places on a sphere of
# radius 6371 km from GeographicLib's GeodSolve (Debian's geographiclib-tools), for the world
# map's distance measurement. Longitudes east positive, as GeodSolve reads them.
#
#     bash make_geodesic_reference.sh > GeodesicReference.inc
set -euo pipefail
pairs=(
    "0 0 0 -90"
    "0 0 0 90"
    "51.5 -0.13 40.71 -74.01"
    "40.71 -74.01 51.5 -0.13"
    "-33.87 151.21 35.68 139.69"
    "35.68 139.69 -33.87 151.21"
    "10 170 -10 -170"
    "-10 -170 10 170"
    "60 10 60 20"
    "0 0 45 0"
    "45 0 0 0"
    "-45 30 -45 35"
)
echo "// Made by make_geodesic_reference.sh ($(GeodSolve --version 2>&1 | head -1)): do not edit."
echo "// latitude 1, longitude 1, latitude 2, longitude 2 (degrees, east positive), azimuth at 1"
echo "// (degrees from north through east), distance (km) on a sphere of 6371 km."
echo "constexpr GeodesicReference kGeodesicReference[] = {"
for p in "${pairs[@]}"; do
    read -r a b c d <<<"$p"
    read -r azi1 azi2 s12 < <(echo "$a $b $c $d" | GeodSolve -i -e 6371000 0 -p 6)
    echo "    {$a, $b, $c, $d, $azi1, $(awk -v s="$s12" 'BEGIN { printf "%.6f", s / 1000 }')},"
done
echo "};"
