#!/usr/bin/env python3
# Builds the world map "map.bmp" (320 x 200, 4 bits per pixel) from the GSHHG shorelines.
#
# Regenerate (GMT and the GSHHG data are needed only for this; the game's build and tests use
# the committed content/data/map.bmp):
#   apt-get install -y --no-install-recommends gmt gmt-gshhg-low
#   python3 tools/mapgen/mapgen.py            # writes content/data/map.bmp
#   python3 tools/mapgen/mapgen.py -o FILE    # writes elsewhere
#
# Steps: `gmt grdlandmask` classifies 8 x 8 sample points per map pixel from the intermediate
# resolution shorelines, and a pixel is land when most of its samples are dry. Straits
# narrower than a pixel close at this scale: the two that join the Mediterranean and the Red
# Sea to the ocean are opened again, Chesapeake Bay is cut in, its peninsula kept, the small
# islands that carry a port are kept and a few drawn by hand. Water that a flood from the open
# ocean and the map's edges does not reach side by side (the Caspian, the Great Lakes, the
# Black Sea behind its one-kilometre Bosporus) becomes land. Then the final objective and the
# ports are placed.
#
# Shoreline data: GSHHG, (c) The GMT Team, LGPL-3.0-or-later (content/data/map-license.txt).

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
from collections import deque

WIDTH = 320
HEIGHT = 200
SAMPLES = 8  # per map pixel, on each axis
LAT_STEP = 0.02  # degrees between the rows GMT samples

# Map colours: the palette indices the game gives meaning to.
DEEP_SEA = 1
COASTAL_SEA = 12
LAND = 3
COAST_LAND = 8
PORT = 13
OBJECTIVE = 11

# The sixteen colours written into the file's colour table: the game ignores the table, but
# image viewers show the map as the game does (6-bit components; unused entries grey).
PALETTE6 = {0: (0, 0, 0), 1: (0, 0, 45), 2: (63, 63, 63), 3: (0, 15, 0), 4: (63, 40, 0),
            7: (15, 15, 0), 8: (14, 14, 0), 11: (63, 58, 0), 12: (0, 0, 38), 13: (63, 20, 12),
            15: (63, 63, 63)}


# The projection, cylindrical and equal-area (degrees east and north): map x is linear in
# longitude, map y in the sine of the latitude, so the tropics, where most of the voyage runs,
# are drawn taller than the high latitudes. It puts Washington at map (47.2, 31.8) and the head
# of the Persian Gulf at (238, 48), under the game's fixed marks. A map pixel in image column k
# and image row j (0 = top) covers map x k + 2 .. k + 3 and map y j + 1 .. j + 2.
ANCHOR_LON = 47.9
ANCHOR_X = 238.0
X_PER_DEGREE = 1.527
EQUATOR_Y = 110.3
Y_PER_SINE = 125.0


def map_x(lon):
    return ANCHOR_X + X_PER_DEGREE * (lon - ANCHOR_LON)


def map_y(lat):
    return EQUATOR_Y - Y_PER_SINE * math.sin(math.radians(lat))


def lon_of(x):
    return ANCHOR_LON + (x - ANCHOR_X) / X_PER_DEGREE


def lat_of(y):
    return math.degrees(math.asin((EQUATOR_Y - y) / Y_PER_SINE))


def pixel_of(lon, lat):
    """The image (column, row) whose pixel covers a place."""
    return int(map_x(lon) - 2), int(map_y(lat) - 1)


# Straits that close at this scale but join seas to the ocean, and the one bay the voyage
# ends in: each a chain of (lon, lat) points through the water; every pixel on it becomes sea.
WATERWAYS = {
    "Strait of Gibraltar": [(-7.0, 36.0), (-5.6, 35.95), (-4.5, 36.1)],
    "Bab-el-Mandeb": [(44.5, 12.4), (43.4, 12.6), (42.8, 13.6)],
    "Chesapeake Bay": [(-75.9, 36.9), (-76.3, 37.3), (-76.3, 38.0)],
}

# Land too narrow for the majority rule that shapes a coast the voyage needs: the peninsula
# that closes Chesapeake Bay to the east.
LAND_CHAINS = {
    "Delmarva Peninsula": [(-75.5, 37.3), (-75.5, 39.5)],
}

# Islands drawn by hand, each the pixels of a box (west, south, east, north): Reunion and
# Mauritius two pixels square (Reunion carries a port), Rodrigues and Amsterdam Island one
# pixel, landmarks in the empty south of the Indian Ocean.
DRAWN_ISLANDS = {
    "Reunion": (55.3, -21.3, 56.0, -20.9),
    "Mauritius": (57.35, -20.5, 57.75, -20.1),
    "Rodrigues": (63.3, -19.8, 63.5, -19.6),
    "Amsterdam Island": (77.5, -37.85, 77.6, -37.8),
}

# Boxes (west, south, east, north) whose islands are kept when a few samples are dry.
KEPT_ISLANDS = {
    "Cape Verde": (-25.5, 14.7, -22.5, 17.3),
    "Socotra": (53.2, 12.2, 54.6, 12.8),
}
ISLAND_SAMPLES = 4

# The ports: (name, longitude, latitude) of the harbour; the port is drawn on the coast pixel
# nearest to it that open sea touches.
PORTS = [
    ("Haiti", -72.35, 18.55),  # Port-au-Prince
    ("Verde", -23.5, 14.9),  # Praia, Cape Verde
    ("Good Hope", 18.42, -33.92),  # Cape Town
    ("Swahelia", 54.0, 12.6),  # Socotra
    ("Abarkazan", 55.48, -21.34),  # Saint-Pierre, Reunion
]

# The final objective: Washington, D.C., and the Potomac down to where it meets the bay.
OBJECTIVE_PATH = [(-77.04, 38.9), (-76.7, 38.5), (-76.3, 38.2)]

# A point of open ocean from which the sea is flooded (the middle of the Atlantic).
OCEAN_SEED = (-30.0, 0.0)


def run_landmask(workdir):
    """The sample rows of the map, top to bottom, each WIDTH * SAMPLES bytes: 0 ocean, 1 land,
    2 lake, 3 island in a lake, 4 pond. GMT samples a grid even in latitude, finer than the
    map's rows anywhere; each of the map's sample rows takes the grid row it falls in."""
    west, east = lon_of(2), lon_of(2 + WIDTH)
    south, north = lat_of(1 + HEIGHT), lat_of(1)
    lat_rows = math.ceil((north - south) / LAT_STEP)
    grid = os.path.join(workdir, "mask.nc")
    region = f"-R{west!r}/{east!r}/{south!r}/{north!r}"
    subprocess.run(["gmt", "grdlandmask", region,
                    f"-I{WIDTH * SAMPLES}+n/{lat_rows}+n", "-r", "-Di",
                    "-N0/1/2/3/4", f"-G{grid}"], check=True, cwd=workdir)
    out = subprocess.run(["gmt", "grd2xyz", grid, "-ZTLc"], check=True, cwd=workdir,
                         stdout=subprocess.PIPE).stdout
    line = WIDTH * SAMPLES
    if len(out) != line * lat_rows:
        sys.exit(f"mapgen: unexpected mask size {len(out)}")
    rows = []
    for j in range(HEIGHT):
        for t in range(SAMPLES):
            lat = lat_of(j + 1 + (t + 0.5) / SAMPLES)
            i = min(lat_rows - 1, int((north - lat) / (north - south) * lat_rows))
            rows.append(out[i * line:(i + 1) * line])
    return rows


def dry_counts(sample_rows):
    """The number of dry samples (land, or an island in a lake) under each map pixel."""
    dry = bytes(1 if v in (1, 3) else 0 for v in range(256))
    counts = [[0] * WIDTH for _ in range(HEIGHT)]
    for j in range(HEIGHT):
        row = counts[j]
        for t in range(SAMPLES):
            sample_row = sample_rows[j * SAMPLES + t].translate(dry)
            for k in range(WIDTH):
                row[k] += sum(sample_row[k * SAMPLES:(k + 1) * SAMPLES])
    return counts


def pixels_on_chain(chain):
    """The pixels a chain of (lon, lat) points passes over, joined side by side: where the
    chain crosses a pixel corner the pixel beside the corner is added."""
    cells = []
    for (lon1, lat1), (lon2, lat2) in zip(chain, chain[1:]):
        x1, y1, x2, y2 = map_x(lon1), map_y(lat1), map_x(lon2), map_y(lat2)
        steps = max(1, int(8 * max(abs(x2 - x1), abs(y2 - y1))))
        for i in range(steps + 1):
            x = x1 + (x2 - x1) * i / steps
            y = y1 + (y2 - y1) * i / steps
            cell = (int(x - 2), int(y - 1))
            if cells and cell[0] != cells[-1][0] and cell[1] != cells[-1][1]:
                cells.append((cell[0], cells[-1][1]))
            if cell not in cells:
                cells.append(cell)
    return cells


def land_mask(counts):
    land = [[c * 2 > SAMPLES * SAMPLES for c in row] for row in counts]
    for west, south, east, north in KEPT_ISLANDS.values():
        k1, j1 = pixel_of(west, north)
        k2, j2 = pixel_of(east, south)
        for j in range(j1, j2 + 1):
            for k in range(k1, k2 + 1):
                if counts[j][k] >= ISLAND_SAMPLES:
                    land[j][k] = True
    for west, south, east, north in DRAWN_ISLANDS.values():
        k1, j1 = pixel_of(west, north)
        k2, j2 = pixel_of(east, south)
        for j in range(j1, j2 + 1):
            for k in range(k1, k2 + 1):
                land[j][k] = True
    for chain in LAND_CHAINS.values():
        for k, j in pixels_on_chain(chain):
            land[j][k] = True
    for chain in WATERWAYS.values():
        for k, j in pixels_on_chain(chain):
            land[j][k] = False
    return land


def neighbours4(k, j):
    for dk, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if 0 <= k + dk < WIDTH and 0 <= j + dj < HEIGHT:
            yield k + dk, j + dj


def flood_ocean(land):
    """The sea pixels joined side by side (diagonal gaps do not count: the voyage's marker
    moves along the axes) to the middle of the Atlantic or to the map's edge: the Pacific, cut
    off by the Americas on this map, and Hudson Bay are open sea too."""
    seeds = [pixel_of(*OCEAN_SEED)]
    seeds += [(k, j) for j in (0, HEIGHT - 1) for k in range(WIDTH)]
    seeds += [(k, j) for k in (0, WIDTH - 1) for j in range(HEIGHT)]
    reached = [[False] * WIDTH for _ in range(HEIGHT)]
    queue = deque()
    for k, j in seeds:
        if not land[j][k] and not reached[j][k]:
            reached[j][k] = True
            queue.append((k, j))
    while queue:
        k, j = queue.popleft()
        for nk, nj in neighbours4(k, j):
            if not land[nj][nk] and not reached[nj][nk]:
                reached[nj][nk] = True
                queue.append((nk, nj))
    return reached


def colour_map(reached):
    """Open sea in the deep blue, water beside land a shade darker; land green with an olive
    shore line. Both land colours block the voyage's marker; both blues let it pass."""
    image = [[0] * WIDTH for _ in range(HEIGHT)]
    for j in range(HEIGHT):
        for k in range(WIDTH):
            near_land = near_sea = False
            for dj in (-1, 0, 1):
                for dk in (-1, 0, 1):
                    nk, nj = k + dk, j + dj
                    if 0 <= nk < WIDTH and 0 <= nj < HEIGHT:
                        if reached[nj][nk]:
                            near_sea = True
                        else:
                            near_land = True
            if reached[j][k]:
                image[j][k] = COASTAL_SEA if near_land else DEEP_SEA
            else:
                image[j][k] = COAST_LAND if near_sea else LAND
    return image


def place_objective(image, reached):
    cells = pixels_on_chain(OBJECTIVE_PATH)
    for k, j in cells:
        image[j][k] = OBJECTIVE
    if not any(reached[nj][nk] for k, j in cells for nk, nj in neighbours4(k, j)):
        sys.exit("mapgen: the objective does not touch the sea")


def place_ports(image, reached):
    """Each port is two coast pixels (land that open sea touches) at its harbour: the one
    nearest to it and the nearest of that one's coast neighbours."""
    coast = {(k, j) for j in range(HEIGHT) for k in range(WIDTH)
             if not reached[j][k] and any(reached[nj][nk] for nk, nj in neighbours4(k, j))}
    for name, lon, lat in PORTS:
        px, py = map_x(lon) - 2.5, map_y(lat) - 1.5

        def distance(cell):
            return (cell[0] - px) ** 2 + (cell[1] - py) ** 2

        first = min(coast, key=distance)
        if distance(first) > 4:
            sys.exit(f"mapgen: no coast near the port {name}")
        harbour = [first]
        beside = [c for c in neighbours4(*first) if c in coast]
        if beside:
            harbour.append(min(beside, key=distance))
        for k, j in harbour:
            image[j][k] = PORT


def bmp_bytes(image):
    row_size = (((WIDTH - 1) | 7) + 1) // 2
    table = b""
    for i in range(16):
        r, g, b = PALETTE6.get(i, (32, 32, 32))
        table += bytes((b * 255 // 63, g * 255 // 63, r * 255 // 63, 0))
    offset = 14 + 40 + len(table)
    pixels = b""
    for row in reversed(image):  # bottom-up
        packed = bytes((row[k] << 4) | row[k + 1] for k in range(0, WIDTH, 2))
        pixels += packed.ljust(row_size, b"\0")
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(pixels), 2835,
                              2835, 16, 0)
    return file_header + info_header + table + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(here, "..", "..", "content", "data", "map.bmp")
    parser = argparse.ArgumentParser(description="Builds the world map map.bmp.")
    parser.add_argument("-o", "--output", default=os.path.normpath(default_out))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as workdir:
        samples = run_landmask(workdir)
    land = land_mask(dry_counts(samples))
    reached = flood_ocean(land)
    image = colour_map(reached)
    place_objective(image, reached)
    place_ports(image, reached)
    with open(args.output, "wb") as f:
        f.write(bmp_bytes(image))
    print(f"mapgen: wrote {args.output}")


if __name__ == "__main__":
    main()
