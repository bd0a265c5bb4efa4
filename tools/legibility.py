#!/usr/bin/env python3
"""How well a player can read the game's texts and see its marks, measured on the game's own
screenshots: tesseract reads every text line, and the WCAG contrast of every text and mark
against what surrounds it is computed from the palette the screen shows.

Run through tools/legibility.sh, which checks the tools first. It plays the headless game
(BUILD/tidewolf --headless --script) in fresh copies of BUILD/data to each screen, takes the
screenshots (paletted PNGs whose pixel values are colour indices) and, for each line:
crops a band around the text (the whole line, nothing else written in it), greys it by each
palette colour's luminance, inverts it when the band is dark, enlarges it 4x nearest-neighbour,
pads it with 20 px of the band's corner colour and reads it with `tesseract IMAGE - --psm 7`.
The score is the edit distance to the expected text, blanks ignored, over its length; a line
passes at 0.2 or less, the table at 0.1 or less over all its characters. A contrast passes at
3:1 or more.
"""
import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

LINE_LIMIT = 0.2
TABLE_LIMIT = 0.1
CONTRAST_LIMIT = 3.0

# ---- Paletted PNG (the game's screenshots: 8-bit indices, PLTE) ----------------------------


def read_png(path):
    data = open(path, "rb").read()
    pos, width, height, palette, idat = 8, 0, 0, [], b""
    while pos < len(data):
        (size,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type != 3:
                sys.exit(f"{path}: not an 8-bit paletted PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw, rows, prev, at = zlib.decompress(idat), [], bytearray(width), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + width])
        at += 1 + width
        for x in range(width):
            a = line[x - 1] if x else 0
            b = prev[x]
            c = prev[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return palette, rows


# ---- Luminance and contrast (WCAG 2) -------------------------------------------------------


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def grey_of(rgb):
    # The sRGB grey of the same luminance.
    v = luminance(rgb)
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return max(0, min(255, round(v * 255)))


# ---- Where a text lies ---------------------------------------------------------------------


def round_even(v):
    return int(round(v))  # Python rounds halves to even, as the game does


def slanted_box(x, y, length):
    """Pixels a slanted text of `length` characters drawn at (x, y) may cover."""
    start = round_even((x - 8) - (y - 8) / 3)
    top = y - 8
    left = round_even(start + 0.4 * top)
    right = round_even(start + 7 * (length - 1) + 8 + 0.4 * (top + 8))
    return left, top, right, top + 8


def shaded_box(x, y, length):
    left = round_even(x + 0.4 * y) - 1
    right = round_even(x + 10 * (length - 1) + 9 + 0.4 * (y + 9))
    return left, y, right, y + 9


def text8_box(row, column, length):
    x, y = (column - 1) * 8, (row - 1) * 8
    return x, y, x + 8 * length - 1, y + 7


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
            max(b[3] for b in boxes))


def slanted(text, colour, *at):
    """A slanted text drawn at each (x, y) of `at`, copy i in colour + i - (copies - 1): the
    last copy, the face, is in `colour`."""
    inks = {colour - i for i in range(len(at))}
    calls = [("slanted", x, y, colour - len(at) + 1 + i) for i, (x, y) in enumerate(at)]
    return {"text": text, "colour": colour, "inks": inks, "calls": calls,
            "box": union([slanted_box(x, y, len(text)) for x, y in at])}


def shaded(text, colour, x, y):
    # The face's gradient climbs a colour every five rows; the shadow is 62 above the ink.
    inks = {colour + i for i in range(3)} | {colour + 62 + i for i in range(3)}
    return {"text": text, "colour": colour, "inks": inks, "calls": [("shaded", x, y, colour)],
            "box": shaded_box(x, y, len(text))}


def text8(text, colour, row, column):
    return {"text": text, "colour": colour, "inks": {colour}, "calls": [],
            "box": text8_box(row, column, len(text))}


def centred8(text, colour, row):
    return text8(text, colour, row, round_even(21 - len(text) / 2))


def copies(x, y, n, dx, dy):
    return [(x + i * dx, y + i * dy) for i in range(n)]


# ---- The runs ------------------------------------------------------------------------------

INTRO = "wait 6\nkey Enter\nwait 1.5\n"
CONTINUE = INTRO + "click 150 148\nwait 3\n"
CASH, SCORE = 239052, 13903


def quest(cash, score, row, column, x, y, damage=0):
    return (f" {cash}  {score}  10  999  10  20  10  {damage} \r\n"
            f" {row}  {column}  {x}  {y}  0 \r\n")


# Beside each port and the arrow key that puts in: the marker's look-ahead point lands on a
# port pixel of the sector view after one step (found on the sector views of the map).
PORTS = {
    "Haiti": (quest(CASH, SCORE, 2, 1, 216, 65), "Down"),
    "Verde": (quest(CASH, SCORE, 2, 2, 192, 96), "Down"),
    "Good Hope": (quest(CASH, SCORE, 4, 3, 134, 104), "Down"),
    "Swahelia": (quest(CASH, SCORE, 2, 4, 30, 116), "Down"),
    "Abarkazan": (quest(CASH, SCORE, 4, 4, 40, 36), "Up"),
}

# Open sea in the Arabian Sea, where a new quest starts: steps east and west until a fleet comes.
AT_SEA = quest(CASH, SCORE, 2, 4, 100, 55)
WALK = "".join("key Right\nwait 0.06\nkey Left\nwait 0.06\n" for _ in range(150)) + "wait 3\n"

# The control room's controls, found by the colour of the pixel above the pointer.
ATTACK, NAVIGATION, ENGINE, STATISTICS, PERISCOPE = "236 68", "231 142", "43 103", "85 93", "150 60"


def runs(seeds):
    """Every run: its folder's saved quest, its script and the seed."""
    out = {
        "title": (None, INTRO.replace("key Enter\nwait 1.5\n", "shot credits.png\nkey Enter\n"
                                      "wait 1.5\nshot title.png\n"), 1),
        "briefing": (None, INTRO + "click 150 125\nwait 3\nkey Space\nwait 1\n"
                     "shot briefing.png\n", 1),
        "damaged": ("1 2 three\r\n", CONTINUE.replace("wait 3\n", "wait 0.3\n") +
                    "shot damaged.png\n", 1),
        "final": (quest(CASH, SCORE, 2, 4, 100, 55), CONTINUE + "key Ctrl+F10\nwait 3\n"
                  "shot final.png\n", 1),
        "final2": (quest(43474, 104517, 2, 4, 100, 55), CONTINUE + "key Ctrl+F10\nwait 3\n"
                   "shot final2.png\n", 1),
        "notsaved": (PORTS["Haiti"][0], CONTINUE + "key Space\nwait 2\nkey Down\nwait 3\n"
                     "key Down\nkey Down\nkey Enter\nwait 0.3\nshot notsaved.png\n", 1),
        "sea": (AT_SEA, CONTINUE + "key Space\nwait 2\n" + WALK +
                f"click {ENGINE}\nwait 2\nshot engine.png\nkey Escape\nwait 2\n"
                f"click {NAVIGATION}\nwait 2\nshot navigation.png\nstate navigation.json\n"
                "key Escape\nwait 2\n"
                f"click {PERISCOPE}\nwait 2\nshot periscope.png\nkey Escape\nwait 2\n"
                f"click {STATISTICS}\nwait 0.3\nstate statistics.json\nwait 1.7\nshot statistics.png\n"
                "key Escape\nwait 2\nkey Escape\nwait 0.5\nshot quit.png\n", 1),
    }
    for name, (saved, arrow) in PORTS.items():
        key = "port-" + name.replace(" ", "")
        more = ""
        if name == "Haiti":
            more = ("key Down\nkey Down\nkey Enter\nwait 0.3\nshot saved.png\nwait 2\n"
                    "key Up\nkey Up\nkey Enter\nwait 2\nshot leaving.png\nkey Space\nwait 2\n"
                    "key Up\nwait 0.5\nshot marker.png\n")
        out[key] = (saved, CONTINUE + f"key Space\nwait 2\nkey {arrow}\nwait 3\n"
                    f"shot {key}.png\n" + more, 1)
    for seed in seeds:
        out[f"attack{seed}"] = (AT_SEA, CONTINUE + "key Space\nwait 2\n" + WALK +
                                f"click {ATTACK}\nwait 0.3\nshot attack{seed}.png\n"
                                f"state attack{seed}.json\n", seed)
    return out


def play(build, work, name, saved, script, seed, preload):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(build, "data"), folder)
    if saved is not None:
        with open(os.path.join(folder, "game.vq!"), "w", newline="") as f:
            f.write(saved)
    with open(os.path.join(work, name + ".script"), "w") as f:
        f.write(script)
    env = dict(os.environ)
    if name == "notsaved":
        env["LD_PRELOAD"] = preload
    done = subprocess.run([os.path.abspath(os.path.join(build, "tidewolf")), "--headless",
                           "--script", os.path.join(work, name + ".script"), "--seed",
                           str(seed)], cwd=folder, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{name}: the game ended with {done.returncode}: {done.stderr}")
    return folder


# ---- What each screen shows ----------------------------------------------------------------


def number(v):
    """NumberText of a whole value, as the game writes it."""
    v = float(v)
    return (" " if v >= 0 else "-") + f"{abs(v):.0f}"


def title_lines():
    return [("credits", shaded("Vandel \\ Orrisk Productions", 124, 10, 40)),
            ("credits", shaded("Proudly Present", 124, 33, 140)),
            ("title menu", slanted("Begin new quest", 28, *copies(100, 125, 3, 1, 1))),
            ("title menu", slanted("Continue old quest", 28, *copies(100, 150, 3, 1, 1))),
            ("title menu", slanted("How to play", 28, *copies(100, 175, 3, 1, 1)))]


def port_lines(name, cash, score):
    return [("port", slanted("Port " + name, 67, *copies(120, 10, 3, 0, 1))),
            ("port", slanted("Cash - " + number(cash), 23, (20, 50))),
            ("port", slanted(number(0) + " percent damage", 25, (20, 65))),
            ("port", slanted("Ships sunk - " + number(0), 27, (20, 80))),
            ("port", slanted("Score - " + number(score), 29, (20, 95))),
            ("port", slanted("Port Options", 48, (128, 120)))]


def final_lines(cash, score):
    return [("final score", slanted("Final Score  " + number(score), 44, *copies(20, 25, 4, 0, 1))),
            ("final score", slanted("Cash made    S" + number(cash), 44, *copies(20, 50, 4, 0, 1)))]


SHIP_NAMES = {1: "Destroyer", 2: "Aircraft Carrier", 3: "Heavy Cruiser", 4: "Tanker"}
STOCKS = {"Warhead": "warheads", "Mine": "mines", "Torpedo": "torpedoes", "Missile": "missiles",
          "Homing": "homingDevices"}


def attack_lines(st):
    t = int(st["targetIdx"])
    name = SHIP_NAMES.get(int(st["shipType"][t]), "")
    weapon = st["weaponName"]
    return [("information area", slanted("Selected target    " + name, 67, (19, 146))),
            ("information area", slanted("Target Range    " + number(st["shipRange"][t]) +
                                         " meters", 66, (19, 159))),
            ("information area", slanted("Target Speed     " + number(st["shipSpeed"][t]) +
                                         " knots", 64, (19, 171))),
            ("information area", slanted("Weapon Selected    " + weapon + " - " +
                                         number(st[STOCKS[weapon]]), 64, (19, 183))),
            ("information area", slanted("Fire Weapon", 63, (19, 195)))]


def statistics_lines(st):
    rows = [(130, 31, 48, "Statistics"),
            (28, 55, 30, "Cash   $" + number(st["cash"])),
            (28, 63, 29, "Speed  " + number(st["subSpeed"]) + " knots"),
            (28, 71, 27, "Depth  " + number(st["subDepth"]) + " meters"),
            (134, 87, 26, "Sub Damage"),
            (150, 96, 24, number(st["subDamage"]) + "%"),
            (5, 111, 23, "Nuclear Warheads -" + number(st["warheads"])),
            (5, 119, 21, "Nuclear Mines    -" + number(st["mines"])),
            (5, 127, 20, "Crappy Torpedoes -" + number(st["torpedoes"])),
            (4, 135, 18, "Atomic Rockets   -" + number(st["missiles"])),
            (4, 143, 16, "Homing Devices   -" + number(st["homingDevices"])),
            (0, 159, 14, "Ships sunk on current voyage -" + number(st["sunkCount"])),
            (0, 167, 13, "Total Score                  -" + number(st["score"]))]
    return [("statistics", slanted(text, colour, (x, y))) for x, y, colour, text in rows]


def plan(folders, seeds):
    """(screenshot, table row, line) for every text, and the marks."""
    def shot(run, name=None):
        return os.path.join(folders[run], (name or run) + ".png")

    def state(run, name):
        return json.load(open(os.path.join(folders[run], name + ".json")))

    lines = []
    for row, line in title_lines():
        lines.append((shot("title", "credits" if row == "credits" else "title"), row, line))
    for name in PORTS:
        key = "port-" + name.replace(" ", "")
        for row, line in port_lines(name, CASH, SCORE):
            if name == "Haiti" or line["text"].startswith("Port "):
                lines.append((shot(key), row, line))
    located = "Submarine located at - " + number(1) + ", " + number(2)
    lines.append((shot("port-Haiti", "leaving"), "leaving port",
                  slanted(located, 42, (20, 20), (20, 21))))
    for row, line in final_lines(CASH, SCORE):
        lines.append((shot("final"), row, line))
    for row, line in final_lines(43474, 104517):
        lines.append((shot("final2"), row, line))
    seen = set()
    for seed in seeds:
        st = state(f"attack{seed}", f"attack{seed}")
        for row, line in attack_lines(st):
            if line["text"] in seen:
                continue
            seen.add(line["text"])
            lines.append((shot(f"attack{seed}"), row, line))
    nav = state("sea", "navigation")
    lines.append((shot("sea", "engine"), "information area", slanted("Make streaks", 67, (10, 180))))
    lines.append((shot("sea", "navigation"), "information area",
                  slanted("Depth  " + number(nav["subDepth"]) + " meters", 67, (59, 150))))
    lines.append((shot("sea", "navigation"), "information area",
                  slanted("Speed  " + number(nav["subSpeed"]) + " knots", 66, (62, 168))))
    lines.append((shot("sea", "navigation"), "information area", slanted("Moving", 65, (59, 190))))
    for text, colour, x in (("Looking", 67, 15), ("Moving", 66, 120), ("Rudder", 64, 240)):
        lines.append((shot("sea", "periscope"), "information area", slanted(text, colour, (x, 13))))
    for name, x, y in (("Iraq", 119, 51), ("Saudi Arabia", 110, 83), ("Iran", 160, 45),
                       ("Syria", 93, 40), ("Turkey", 75, 21)):
        lines.append((shot("briefing"), "briefing", slanted(name, 13, (x, y))))
    for row, line in statistics_lines(state("sea", "statistics")):
        lines.append((shot("sea", "statistics"), row, line))
    lines.append((shot("damaged"), "messages", centred8("Saved quest is damaged", 14, 10)))
    lines.append((shot("port-Haiti", "saved"), "messages", centred8("Quest Saved", 40, 10)))
    lines.append((shot("notsaved"), "messages", centred8("Quest NOT saved", 40, 10)))
    lines.append((shot("sea", "quit"), "messages", text8("Do you wish to quit ?", 31, 16, 7)))
    return lines


def marks(folders, seeds):
    """(screenshot, what, colour of the mark, colour around it)."""
    attack = os.path.join(folders[f"attack{seeds[0]}"], f"attack{seeds[0]}.png")
    marker = os.path.join(folders["port-Haiti"], "marker.png")
    return [(attack, "chart: ship", 4, 32), (attack, "chart: submarine", 15, 32),
            (attack, "chart: target frame", 15, 32),
            (marker, "voyage marker: fill on sea", 4, 1),
            (marker, "voyage marker: outline on sea", 2, 1),
            (marker, "objective on sea", 11, 1), (marker, "objective beside land", 11, 12),
            (marker, "objective on land", 11, 3), (marker, "port on sea", 13, 1)]


# ---- Reading -------------------------------------------------------------------------------


def edit_distance(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def band(png, box):
    palette, rows = png
    x1, y1, x2, y2 = box
    x1, y1 = max(0, x1 - 2), max(0, y1)
    x2, y2 = min(len(rows[0]) - 1, x2 + 2), min(len(rows) - 1, y2)
    return palette, [row[x1:x2 + 1] for row in rows[y1:y2 + 1]]


def background(cut, inks):
    """The commonest colour of the band that is not one of the text's own."""
    counts = {}
    for row in cut:
        for v in row:
            if v not in inks:
                counts[v] = counts.get(v, 0) + 1
    return max(counts, key=counts.get) if counts else 0


def prepared(cut, palette, path):
    """The band as a grey PGM: by luminance, dark bands inverted, 4x, 20 px of corner colour."""
    greys = [[grey_of(palette[v]) for v in row] for row in cut]
    mean = sum(map(sum, greys)) / (len(greys) * len(greys[0]))
    if mean < 128:
        greys = [[255 - v for v in row] for row in greys]
    corner = greys[0][0]
    width = len(greys[0]) * 4 + 40
    out = bytearray()
    pad_row = bytes([corner]) * width
    for _ in range(20):
        out += pad_row
    for row in greys:
        line = bytes([corner]) * 20 + bytes(v for v in row for _ in range(4)) + bytes([corner]) * 20
        for _ in range(4):
            out += line
    for _ in range(20):
        out += pad_row
    height = len(out) // width
    with open(path, "wb") as f:
        f.write(b"P5 %d %d 255\n" % (width, height) + bytes(out))


def read_line(image):
    # One thread each: the lines are read side by side already.
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    done = subprocess.run(["tesseract", image, "-", "--psm", "7"], capture_output=True, text=True,
                          env=env)
    return done.stdout.strip()


def squeezed(text):
    return "".join(text.split())


def measure(lines, work):
    pngs = {}
    jobs = []
    for n, (path, row, line) in enumerate(lines):
        if path not in pngs:
            pngs[path] = read_png(path)
        palette, cut = band(pngs[path], line["box"])
        image = os.path.join(work, f"line{n:03}.pgm")
        prepared(cut, palette, image)
        bg = background(cut, line["inks"])
        jobs.append((row, line, image, contrast(palette[line["colour"]], palette[bg])))
    with ThreadPoolExecutor(max_workers=6) as pool:
        readings = list(pool.map(lambda j: read_line(j[2]), jobs))
    results = []
    for (row, line, _, ratio), read in zip(jobs, readings):
        want = squeezed(line["text"])
        wrong = edit_distance(want, squeezed(read))
        results.append((row, line["text"], read, wrong, len(want), ratio))
    return results


def report(results, mark_results, markdown):
    failures = 0
    total_wrong = sum(r[3] for r in results)
    total_len = sum(r[4] for r in results)
    if markdown:
        print("| screen | text | read | score | contrast |")
        print("| --- | --- | --- | --- | --- |")
    for row, text, read, wrong, length, ratio in results:
        score = wrong / length
        bad = score > LINE_LIMIT or ratio < CONTRAST_LIMIT
        failures += bad
        if markdown:
            flag = " **x**" if bad else ""
            print(f"| {row} | `{text}` | `{read}` | {score:.2f}{flag} | {ratio:.1f} |")
        else:
            print(f"{'FAIL' if bad else 'ok  '} {score:4.2f} {ratio:5.1f}:1  {row:17} "
                  f"{text!r} read {read!r}")
    if markdown:
        print("\n| mark | contrast |")
        print("| --- | --- |")
    for what, ratio in mark_results:
        bad = ratio < CONTRAST_LIMIT
        failures += bad
        if markdown:
            print(f"| {what} | {ratio:.1f}{' **x**' if bad else ''} |")
        else:
            print(f"{'FAIL' if bad else 'ok  '}      {ratio:5.1f}:1  {what}")
    table = total_wrong / max(1, total_len)
    failures += table > TABLE_LIMIT
    passed = sum(1 for r in results if r[3] / r[4] <= LINE_LIMIT)
    summary = (f"{passed} of {len(results)} lines read within {LINE_LIMIT}; whole table "
               f"{table:.3f} ({total_wrong} wrong of {total_len}); "
               f"{sum(1 for r in results if r[5] >= CONTRAST_LIMIT) + sum(1 for m in mark_results if m[1] >= CONTRAST_LIMIT)}"
               f" of {len(results) + len(mark_results)} contrasts at {CONTRAST_LIMIT}:1 or more")
    print(("\n" if markdown else "") + summary)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    parser.add_argument("--keep", metavar="DIR", help="keep the runs and the prepared bands here")
    parser.add_argument("--shots", metavar="DIR", help="copy the screenshots here")
    parser.add_argument("--pictures", metavar="DIR",
                        help="write the final score, the title menu and the port at 3x here")
    parser.add_argument("--seeds", default="1,2,3,5",
                        help="seeds of the battles whose targets are shown (comma separated)")
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    work = args.keep or tempfile.mkdtemp(prefix="legibility-")
    os.makedirs(work, exist_ok=True)
    preload = os.path.join(work, "nosave.so")
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["cc", "-shared", "-fPIC", "-o", preload,
                    os.path.join(here, "legibility_nosave.c")], check=True)
    todo = runs(seeds)
    with ThreadPoolExecutor(max_workers=6) as pool:
        folders = dict(zip(todo, pool.map(
            lambda k: play(args.build, work, k, *todo[k], preload), todo)))
    results = measure(plan(folders, seeds), work)
    mark_results = []
    for path, what, fg, bg in marks(folders, seeds):
        palette, _ = read_png(path)
        mark_results.append((what, contrast(palette[fg], palette[bg])))
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
        for folder in folders.values():
            for f in os.listdir(folder):
                if f.endswith(".png"):
                    shutil.copy(os.path.join(folder, f), args.shots)
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
        for run, name in (("final", "final-score"), ("title", "title-menu"),
                          ("port-Haiti", "port")):
            subprocess.run(["convert", os.path.join(folders[run], run + ".png"), "-scale", "300%",
                            os.path.join(args.pictures, name + ".png")], check=True)
    failures = report(results, mark_results, args.markdown)
    if not args.keep:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
