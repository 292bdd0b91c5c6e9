#!/usr/bin/python3
# Writes WorldProjectionReference.inc: the stereographic projection of PROJ (Debian's
# python3-pyproj) on the unit sphere (R = 1, k0 = 1) at centres that include both poles and the
# 180th meridian, for the world projection's tests. PROJ's axes point east and north; the world
# map's plane has both axes negated and its longitudes west positive, which the test applies.
#
#     /usr/bin/python3 make_projection_reference.py > WorldProjectionReference.inc
import math

import pyproj

CENTRES = [  # latitude, longitude east (degrees)
    (0.0, 0.0), (53.0, -2.25), (90.0, 0.0), (-90.0, 45.0), (0.0, 180.0), (30.0, -180.0),
    (-45.0, 179.9), (60.0, 100.0), (-20.0, -70.0), (89.5, -120.0), (-10.0, 150.0),
]
OFFSETS = [  # latitude and longitude offsets from the centre (degrees)
    (0.0, 0.0), (10.0, 0.0), (-10.0, 0.0), (0.0, 10.0), (0.0, -10.0), (25.0, 40.0), (-35.0, -60.0),
    (5.0, 85.0), (-60.0, 120.0), (40.0, -150.0), (-0.5, 0.25), (70.0, 170.0),
]


def main():
    print("// Made by make_projection_reference.py (PROJ %s through pyproj %s): do not edit." %
          (pyproj.proj_version_str, pyproj.__version__))
    print("// centre latitude, centre longitude east, point latitude, point longitude east (degrees),")
    print("// PROJ's x and y on the unit sphere.")
    print("constexpr ProjReference kProjReference[] = {")
    for lat0, lon0 in CENTRES:
        proj = pyproj.Proj("+proj=stere +lat_0=%r +lon_0=%r +R=1 +k_0=1 +x_0=0 +y_0=0" % (lat0, lon0))
        for dlat, dlon in OFFSETS:
            lat = lat0 + dlat
            if lat > 90.0:
                lat = 180.0 - lat
            if lat < -90.0:
                lat = -180.0 - lat
            lon = math.remainder(lon0 + dlon, 360.0)
            # Points near the antipode have no useful place on the plane.
            c = math.degrees(math.acos(max(-1.0, min(1.0,
                math.sin(math.radians(lat0)) * math.sin(math.radians(lat)) +
                math.cos(math.radians(lat0)) * math.cos(math.radians(lat)) * math.cos(math.radians(lon - lon0))))))
            if c > 150.0:
                continue
            x, y = proj(lon, lat)
            print("    {%r, %r, %r, %r, %.15g, %.15g}," % (lat0, lon0, lat, lon, x, y))
    print("};")


if __name__ == "__main__":
    main()
