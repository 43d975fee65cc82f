#!/usr/bin/env python3
"""Composes each window of the viewer from the skin files into a PNG, as the program would draw it.

  tools/preview-skin.py [--out DIR] [--playing] [--over NAME ...] [--pressed NAME ...]

The frame is put together from its nine slices at the window's size (slices stretched as the skinned frame
stretches them, boxes anchored to the top edge moved with it), every control of the window is drawn from its skin
entry at its place and size, and what the code draws itself (static texts in their fonts and colours, the file
list, the G-sensor graph, the native time-zone box and clock fields) is imitated closely enough to judge the look.
With --playing the windows show a recording in progress; without it they show the state right after start-up.
Needs python3 and rsvg-convert. Windows are drawn over a desktop-coloured backdrop so the corners show.
"""

import argparse
import base64
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SKIN = os.path.join(ROOT, "skin")

WINDOWS = [  # frame name, skin file, size
    ("PlayerFrame", "skin_main.xml", (964, 768)),
    ("CaptureFrame", "skin_main.xml", (312, 195)),
    ("MapFrame", "skin_map.xml", (300, 400)),
    ("SetFrame", "skin_set.xml", (405, 615)),
]
# Hidden by the program right after start-up.
HIDDEN_AT_START = {"videoplayer0", "videoplayer1", "img_gpsmph", "btn_volume_mute", "btn_homepage", "btn_map_off"}
PT = 96.0 / 72.0
MONO = "DejaVu Sans Mono"
SANS = "DejaVu Sans"
# Static texts: (font family, point size, bold, background, foreground, idle text, playing text)
TEXTS = {
    "txt_filename": (MONO, 10, True, "#272727", "#c2c1c2", "", "Event_15_05_21_13_09_12.ts"),
    "txt_filetype": (SANS, 10, False, "#272727", "#c2c1c2", "", "Event   "),
    "btxt_play_hour": (SANS, 10, False, "#272727", "#ffffff", "00:00", "00:37"),
    "btxt_tot_hour": (SANS, 10, False, "#272727", "#ffffff", "/00:00", "/01:00"),
    "btxt_gsensor_x": (MONO, 9, True, "#202020", "#e60000", "X:0000", "X:0012"),
    "btxt_gsensor_y": (MONO, 9, True, "#202020", "#008c00", "Y:0000", "Y:-031"),
    "btxt_gsensor_z": (MONO, 9, True, "#202020", "#0096dc", "Z:0000", "Z:0256"),
    "btxt_gpsspeed": (MONO, 26, False, "#202020", "#ffffff", "", " 54"),
    "btxt_gpslat": (MONO, 9, True, "#272727", "#ffffff", "0", "37.343898"),
    "btxt_gpslon": (MONO, 9, True, "#272727", "#ffffff", "0", "127.105998"),
}
# Loaded by the code from fixed paths.
FIXED_IMAGES = {"img_gpskm": "main/kmph.png", "img_gpsmph": "main/mph.png",
                "gsensor_bk": "main_zephra/gsensor_background.png", "img_map_title": "map/viewer_map_top_title.png"}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def data_uri(rel):
    path = os.path.join(SKIN, rel)
    if not rel or not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def image(rel, x, y, w=None, h=None):
    uri = data_uri(rel)
    if uri is None:
        return ""
    if w is None:
        w, h = png_size(os.path.join(SKIN, rel))
    if w <= 0 or h <= 0:
        return ""
    return ('<image x="%d" y="%d" width="%d" height="%d" preserveAspectRatio="none" '
            'style="image-rendering:optimizeSpeed" href="%s"/>' % (x, y, w, h, uri))


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (x, y, w, h, fill, extra)


def text(x, y, s, family, px, fill, bold=False, anchor="start"):
    return ('<text x="%.1f" y="%.1f" font-family="%s" font-size="%.2f" font-weight="%s" fill="%s" '
            'text-anchor="%s" xml:space="preserve">%s</text>' % (x, y, family, px, "bold" if bold else "normal",
                                                                 fill, anchor, escape(s)))


class Skin:
    """The tables the engine builds from the three files, with the file each entry came from."""

    def __init__(self):
        self.frames, self.widgets, self.places = {}, {}, {}

    def load(self, name):
        root = ET.parse(os.path.join(SKIN, name)).getroot()
        for el in root:
            if el.tag == "Frame":
                self.frames[el.get("name", "")] = el
            elif el.tag in ("Buttons", "Sliders"):
                for child in el:
                    self.widgets[child.tag] = (el.tag, child, name)
            elif el.tag == "Widgets":
                for child in el:
                    self.places[child.tag] = (child, name)


def pair(s):
    if not s:
        return (-1, -1)
    parts = s.split(",")
    return (int(parts[0]), int(parts[1]) if len(parts) > 1 else 0)


def compose_frame(el, w, h):
    """Nine slices at w by h, and the three boxes, following the skinned frame's composition."""
    s = {}
    for part in ("top", "top_left", "top_right", "bottom", "bottom_left", "bottom_right", "left", "right", "body"):
        child = el.find(part)
        rel = child.get("skin") if child is not None else ""
        s[part] = (rel, png_size(os.path.join(SKIN, rel)) if rel and os.path.isfile(os.path.join(SKIN, rel))
                   else None)
    if any(s[p][1] is None for p in s if p != "body"):
        return rect(0, 0, w, h, "#ff00ff"), {}
    size = {p: s[p][1] for p in s}
    tm = max(1, w - size["top_left"][0] - size["top_right"][0])
    bm = max(1, w - size["bottom_left"][0] - size["bottom_right"][0])
    lm = max(1, h - size["top_left"][1] - size["bottom_left"][1])
    rm = max(1, h - size["top_right"][1] - size["bottom_right"][1])
    out = [rect(0, 0, w, h, "#ff00ff", ' class="transparent"')]
    if s["body"][1]:
        out.append(image(s["body"][0], size["top_left"][0], size["top"][1], tm, lm))
    out.append(image(s["top_left"][0], 0, 0))
    out.append(image(s["top"][0], size["top_left"][0], 0, tm, size["top"][1]))
    out.append(image(s["top_right"][0], size["top_left"][0] + tm, 0))
    out.append(image(s["bottom_left"][0], 0, h - size["bottom_left"][1]))
    out.append(image(s["bottom"][0], size["bottom_left"][0], h - size["bottom"][1], bm, size["bottom"][1]))
    out.append(image(s["bottom_right"][0], size["bottom_left"][0] + bm, h - size["bottom_right"][1]))
    out.append(image(s["left"][0], 0, size["top_left"][1], size["left"][0], lm))
    out.append(image(s["right"][0], w - size["right"][0], size["top_right"][1], size["right"][0], rm))
    boxes = {}
    for kind in ("closebox", "maximizebox", "minimizebox"):
        box = el.find(kind)
        if box is None or not box.get("normal"):
            continue
        m = [int(v or 0) for v in (box.get("measure", "").split(",") + ["0"] * 4)[:4]]
        x, y = m[0], m[1]
        if box.get("relate_to") == "top":
            x = x + tm - size["top"][0]
            if x < 0:
                x = size["top_left"][0]
        boxes[kind] = (box, x, y)
    return "".join(out), boxes


def list_rows(x, y, w, h, playing):
    """The file list as the list control paints it: 22-pixel cells of 50, 65 and 190 pixels, 1-pixel gaps."""
    out = [rect(x, y, w, h, "#343434")]
    if not playing:
        return "".join(out)
    rows = []
    for i in range(24):
        kind = "E" if i % 5 == 2 else ("P" if i % 7 == 4 else "R")
        name = {"R": "Rec", "E": "Event", "P": "Parking"}[kind] + "_15_05_21_%02d_%02d_%02d.ts" % (
            9 + i // 6, (i * 7) % 60, (i * 13) % 60)
        rows.append(("     " + kind, " 15.05.21", name))
    out.append('<svg x="%d" y="%d" width="%d" height="%d">' % (x, y, w, h))
    for r, cells in enumerate(rows):
        cx = 0
        cy = r * 23
        if cy > h:
            break
        for c, (cw, s) in enumerate(zip((50, 65, 190), cells)):
            sel = r == 3
            out.append(rect(cx, cy, cw, 22, "#0064eb" if sel else "#343434"))
            out.append(text(cx + 8, cy + 4 + 11, s, SANS, 8 * PT, "#000000" if sel else "#ffffff"))
            cx += cw + 1
    out.append("</svg>")
    return "".join(out)


def list_header(x, y, w, h):
    out = ['<svg x="%d" y="%d" width="%d" height="%d">' % (x, y, w, h), rect(0, 0, w, h, "#343434")]
    cx = 0
    for i, (cw, s) in enumerate(((50, " 타입"), (65, "   날짜"), (190, "                파일명    "))):
        if i == 2:
            cw = w - cx
        out.append(rect(cx, 0, cw, 22, "#3d3d3d"))
        out.append(text(cx + 9, 4.5 + 11, s, SANS, 9 * PT, "#ffffff"))
        cx += cw + 1
    out.append("</svg>")
    return "".join(out)


def graph(x, y):
    """The G-sensor trace the main window draws itself: 550 by 100 on (32, 32, 32)."""
    import math
    out = [rect(x, y, 550, 100, "#202020")]
    for base, col, amp, ph in ((20, "#e60000", 9, 0.0), (40, "#008c00", 5, 1.3), (60, "#0096dc", 4, 2.1)):
        pts = []
        for j in range(0, 551, 3):
            v = amp * math.sin(j / 23.0 + ph) * (0.6 + 0.4 * math.sin(j / 71.0)) + (14 if 300 < j < 312 else 0)
            pts.append("%d,%.1f" % (x + j, y + base + v))
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1"/>' % (" ".join(pts), col))
    out.append(rect(x + 204, y, 2, 100, "#c8dcc8"))
    return "".join(out)


def video(x, y, w, h, label):
    return ('<defs><linearGradient id="v%d" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6d8aa6"/>'
            '<stop offset="0.45" stop-color="#b9c3c9"/><stop offset="0.5" stop-color="#4b4f52"/>'
            '<stop offset="1" stop-color="#2a2c2d"/></linearGradient></defs>' % x +
            rect(x, y, w, h, "url(#v%d)" % x) +
            '<path d="M%d %d L%d %d L%d %d Z" fill="#3a3d3f"/>' % (x + w * 0.42, y + h * 0.5, x + w * 0.58,
                                                                   y + h * 0.5, x + w * 0.9, y + h) +
            text(x + 8, y + h - 8, label, SANS, 11, "#ffffff"))


def native_field(x, y, w, h, s, combo=False):
    """GTK entry or combo box, drawn as a dark theme would."""
    out = [rect(x, y, w, h, "#1d1d1d", ' rx="5" stroke="#111111"'),
           text(x + 9, y + h / 2 + 5, s, SANS, 10 * PT, "#e6e6e6")]
    if combo:
        out.append('<path d="M%d %d l5 5 5-5" fill="none" stroke="#cccccc" stroke-width="1.6"/>' % (x + w - 20,
                                                                                                 y + h / 2 - 2))
    return "".join(out)


def compose_window(skin, frame_name, file_name, size, args):
    w, h = size
    el = skin.frames.get(frame_name)
    if el is None:
        sys.exit("no frame %s" % frame_name)
    body, boxes = compose_frame(el, w, h)
    out = [body]
    playing = args.playing
    controls = []
    for name, (group, child, src) in skin.widgets.items():
        if src == file_name and frame_name != "CaptureFrame":
            controls.append((name, group, child))
    for name, (child, src) in skin.places.items():
        if src == file_name and frame_name != "CaptureFrame":
            controls.append((name, "Widgets", child))
    hidden = set(HIDDEN_AT_START)
    if playing:
        hidden -= {"videoplayer0", "videoplayer1", "btn_map_off"}
        hidden |= {"btn_map_on", "gsensor_bk"}
    for name, group, child in controls:
        (x, y), (cw, ch) = pair(child.get("pos")), pair(child.get("size"))
        shown = (child.get("shown", "true").lower() == "true") if group == "Widgets" else child.get("shown") != "false"
        if args.clock and name in ("cb_settimen",):
            shown = False
        if args.clock and (name == "cb_settimep" or name.startswith("txtctrl")):
            shown = True
        if not shown or name in hidden:
            continue
        if group == "Buttons":
            slot = "normal"
            if name in args.over:
                slot = "over"
            if name in args.pressed:
                slot = "pressed"
            out.append(image(child.get(slot) or child.get("normal"), x, y, cw, ch))
        elif group == "Sliders":
            out.append(image(child.get("background"), x, y, cw, ch))
            thumb = child.get("slider")
            if thumb and os.path.isfile(os.path.join(SKIN, thumb)):
                tw, th = png_size(os.path.join(SKIN, thumb))
                frac = {"sln_main_loading": 0.62 if playing else 0.0, "sln_volume": 0.8,
                        "sln_file_list": 0.15 if playing else 0.0}.get(name, 0)
                if name == "sln_file_list":
                    ty = min(int(ch * frac), ch - th)
                    out.append(image(thumb, x, y + ty))
                else:
                    tx = min(int(cw * frac), cw - tw)
                    out.append(image(thumb, x + tx, y))
        elif name in TEXTS:
            fam, pt, bold, bg, fg, idle, live = TEXTS[name]
            out.append(rect(x, y, cw, ch, bg))
            px = pt * PT
            out.append(text(x, y + (ch - px * 1.17) / 2 + px * 0.93, live if playing else idle, fam, px, fg, bold))
        elif name in FIXED_IMAGES:
            out.append(image(FIXED_IMAGES[name], x, y, cw, ch))
        elif name.startswith("videoplayer"):
            out.append(video(x, y, cw, ch, "front" if name.endswith("0") else "rear"))
        elif name == "img_list_title_listctrl":
            out.append(list_header(x, y, cw, ch))
        elif name == "img_list_listctrl":
            out.append(list_rows(x, y, cw, ch, playing))
        elif name == "webbrowser":
            cw, ch = w - 22, h - y - 38  # the map window lays its pane out to its own size
            out.append(rect(x, y, cw, ch, "#e8e4da"))
            for i in range(0, cw, 37):
                out.append(rect(x + i, y, 6, ch, "#ffffff"))
            out.append(rect(x, y + ch * 0.45, cw, 8, "#f6cf65"))
            out.append('<circle cx="%d" cy="%d" r="7" fill="#d93025" stroke="#ffffff" stroke-width="2"/>' % (
                x + cw / 2, y + ch * 0.45 + 4))
        elif name == "comboGMT":
            out.append(native_field(x, y, cw, ch, "(GMT+09:00) Seoul", True))
        elif name.startswith("txtctrl"):
            values = {"Year": "2015", "Month": "05", "Day": "21", "Hour": "13", "Min": "09", "Sec": "12"}
            out.append(native_field(x, y, cw, ch, values.get(name[7:], "")))
    if playing and frame_name == "PlayerFrame":
        out.append(graph(97, 450))
    for kind, (box, bx, by) in boxes.items():
        slot = "normal"
        if frame_name + "." + kind in args.over:
            slot = "over"
        out.append(image(box.get(slot), bx, by))
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "skin-preview"))
    ap.add_argument("--playing", action="store_true", help="show a recording in progress")
    ap.add_argument("--clock", action="store_true", help="settings window with the clock option on")
    ap.add_argument("--over", nargs="*", default=[], help="controls drawn in their over state (FrameName.closebox too)")
    ap.add_argument("--pressed", nargs="*", default=[], help="controls drawn in their pressed state")
    ap.add_argument("--size", nargs="*", default=[], metavar="FRAME=WxH",
                    help="draw a window at another size, as after the user resized it (e.g. MapFrame=640x480)")
    args = ap.parse_args()
    skin = Skin()
    for f in ("skin_main.xml", "skin_map.xml", "skin_set.xml"):
        skin.load(f)
    os.makedirs(args.out, exist_ok=True)
    sizes = dict(item.split("=") for item in args.size)
    for frame_name, file_name, (w, h) in WINDOWS:
        if frame_name in sizes:
            w, h = (int(v) for v in sizes[frame_name].split("x"))
            suffix = "-%dx%d" % (w, h) + ("-playing" if args.playing else "")
        else:
            suffix = "-playing" if args.playing else ""
        inner = compose_window(skin, frame_name, file_name, (w, h), args)
        m = 16
        doc = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" '
               'fill="#6f7d8c"/><svg x="%d" y="%d" width="%d" height="%d"><defs><mask id="shape">'
               '<rect width="%d" height="%d" fill="white"/></mask></defs>%s</svg></svg>' % (
                   w + 2 * m, h + 2 * m, m, m, w, h, w, h, inner))
        svg_path = os.path.join(args.out, frame_name + suffix + ".svg")
        png_path = os.path.join(args.out, frame_name + suffix + ".png")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(doc)
        subprocess.run(["rsvg-convert", svg_path, "-o", png_path], check=True)
        # Magenta left in the composed frame is outside the window's shape: show the desktop there.
        subprocess.run(["convert", png_path, "-fill", "#6f7d8c", "-opaque", "#ff00ff", png_path], check=True)
        os.remove(svg_path)
        print(png_path)


if __name__ == "__main__":
    main()
