#!/usr/bin/env python3
"""Writes the viewer's skin: the three skin files and the SVG source of every skin image.

  tools/skin_art.py [FOLDER]   into skin/ of the source tree, or into FOLDER

Layout (where each control sits) and art (what each image shows) come from the tables below, so a control's
image is always drawn on exactly the panel colour that lies behind it in its window's background.
tools/render-skin.sh runs this script and then renders every SVG to its PNG.

Each SVG carries render instructions in comments that the render script reads:
  <!-- png: rgb -->   opaque image (the default)
  <!-- png: rgba -->  keep the alpha channel (pictures the program masks by their alpha)
  <!-- slice NAME X Y W H -->  a window background: cut into the named slice images, alpha kept as a hard edge
"""

import math
import os
import sys
from xml.sax.saxutils import escape

SKIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skin")

# ---------------------------------------------------------------------------------------------------------------
# Palette. The program paints some surfaces itself: list rows (52), list header (61), text panels (39 and 32) and
# the G-sensor graph (32); everything here is chosen around those greys.
# ---------------------------------------------------------------------------------------------------------------
BODY = "#2e2e2e"
HEADER = "#222222"
EDGE = "#111111"         # outermost window outline
RIM = "#3d3d3d"          # one-pixel light rim inside the outline
PANEL39 = "#272727"      # text panels with the (39, 39, 39) static texts
PANEL32 = "#202020"      # panels with the (32, 32, 32) static texts and the G-sensor graph
LIST = "#343434"         # list rows (52, 52, 52)
LISTHEAD = "#3d3d3d"     # list header cells (61, 61, 61)
PANEL_LINE = "#1a1a1a"   # panel borders
PANEL_HI = "#383838"     # top highlight of raised things
VIDEO = "#141414"
ACCENT = "#2b7de9"
ACCENT_HI = "#4a95f5"
ACCENT_LO = "#1f62c0"
ICON = "#c9c9c9"
ICON_HI = "#ffffff"
MUTED = "#8a8a8a"
CAPTION = "#7d7d7d"
HOVER = "#3a3a3a"
PRESS = "#171717"
FONT = "DejaVu Sans"
FONT_COND = "DejaVu Sans Condensed"
FONT_KR = "NanumSquare"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def svg_doc(w, h, body, png="rgb", extra_comments=()):
    head = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- png: %s -->" % png]
    head += ["<!-- %s -->" % c for c in extra_comments]
    head.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h))
    return "\n".join(head) + "\n" + body + "\n</svg>\n"


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=1, extra=""):
    s = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"' % (fmt(x), fmt(y), fmt(w), fmt(h), fill)
    if rx:
        s += ' rx="%s"' % fmt(rx)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + "/>"


def text(x, y, s, size, fill, weight="normal", anchor="start", family=FONT, spacing=0, extra=""):
    ls = ' letter-spacing="%s"' % fmt(spacing) if spacing else ""
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" text-anchor="%s"%s%s>%s'
            "</text>" % (fmt(x), fmt(y), family, fmt(size), weight, fill, anchor, ls, extra, escape(s)))


def group(inner, dx=0, dy=0, scale=1.0):
    t = "translate(%s %s)" % (fmt(dx), fmt(dy))
    if scale != 1.0:
        t += " scale(%s)" % fmt(scale)
    return '<g transform="%s">%s</g>' % (t, inner)


# ---------------------------------------------------------------------------------------------------------------
# Icons, drawn on a 24 by 24 grid in the colour c.
# ---------------------------------------------------------------------------------------------------------------
def _stroke(d, c, w=2.0):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, c, fmt(w)))


def _fill(d, c):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>' % (d, c, c)


def _gear(c):
    teeth, r_out, r_in = 8, 10.2, 7.6
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        for da, r in ((-0.22, r_in), (-0.13, r_out), (0.13, r_out), (0.22, r_in)):
            pts.append((12 + r * math.cos(a + da), 12 + r * math.sin(a + da)))
    d = "M" + " L".join("%.2f %.2f" % p for p in pts) + "Z"
    return (_stroke(d, c, 1.8) + '<circle cx="12" cy="12" r="3" fill="none" stroke="%s" stroke-width="1.8"/>' % c)


def icon(name, c):
    speaker = "M3.5 9.5h3.5l4.5-4v13l-4.5-4H3.5z"
    if name == "play":
        return _fill("M8 5.5v13l10.5-6.5z", c)
    if name == "pause":
        return rect(6.5, 5.5, 4, 13, c, 1) + rect(13.5, 5.5, 4, 13, c, 1)
    if name == "stop":
        return rect(6.5, 6.5, 11, 11, c, 1.5)
    if name == "next":
        return _fill("M5.5 6.5v11l8.5-5.5z", c) + rect(15.5, 6.5, 2.8, 11, c, 1)
    if name == "prev":
        return _fill("M18.5 6.5v11l-8.5-5.5z", c) + rect(5.7, 6.5, 2.8, 11, c, 1)
    if name == "volume":
        return _fill(speaker, c) + _stroke("M15 9a4.2 4.2 0 0 1 0 6", c) + _stroke("M17.8 6.3a8 8 0 0 1 0 11.4", c)
    if name == "mute":
        return _fill(speaker, c) + _stroke("M15.5 9.5l5 5M20.5 9.5l-5 5", c)
    if name == "camera":
        return (_stroke("M4 8h3l1.6-2.5h6.8L17 8h3a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1z",
                        c, 1.8) + '<circle cx="12" cy="13" r="3.4" fill="none" stroke="%s" stroke-width="1.8"/>' % c)
    if name == "file":
        return _stroke("M6.5 3h7.5l4.5 4.5V21h-12z", c, 1.8) + _stroke("M14 3v4.5h4.5", c, 1.6) + \
            _fill("M10.5 11.5v6l5-3z", c)
    if name == "folder":
        return _stroke("M3 7a1.5 1.5 0 0 1 1.5-1.5h4.2l2 2h8.8A1.5 1.5 0 0 1 21 9v9a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 "
                       "1.5 0 0 1 3 18z", c, 1.8) + _stroke("M3 10.5h18", c, 1.4)
    if name == "export":
        return _stroke("M12 3.5v11M7.5 10l4.5 4.5 4.5-4.5", c) + _stroke("M4 14.5v3.5a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-3.5", c)
    if name == "swap":  # a large and a small screen trading places
        return (rect(2.5, 8.5, 10, 8, "none", 1.2, c, 1.7) + rect(15, 10.5, 6.5, 5, c, 1) +
                _stroke("M6 5h12M16 3l2 2-2 2", c, 1.6) + _stroke("M18 20H6M8 18l-2 2 2 2", c, 1.6))
    if name == "gear":
        return _gear(c)
    if name == "map":
        return _stroke("M3 6.5l6-2.5 6 2.5 6-2.5v13.5l-6 2.5-6-2.5-6 2.5z", c, 1.8) + _stroke("M9 4v13.5M15 6.5V20", c, 1.5)
    if name == "info":
        return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.8"/>' % c +
                _stroke("M12 11v6", c, 2.2) + '<circle cx="12" cy="7.6" r="1.3" fill="%s"/>' % c)
    if name == "card":
        return (_stroke("M7.5 3h7l4 4v13a1 1 0 0 1-1 1h-10a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z", c, 1.8) +
                _stroke("M9.5 6v3M12 6v3M14.5 6v3", c, 1.5) + _stroke("M9 15.5a3 3 0 1 0 3-3h-1.2M10.6 11l-1 1.5 1.6 1", c, 1.5))
    if name == "mark_in":  # a bracket opening the span, with a tick at the playing place
        return _stroke("M10 5H6.5v14H10", c, 2.2) + _fill("M12 8.5l5.5 3.5-5.5 3.5z", c)
    if name == "mark_out":  # the bracket closing it
        return _stroke("M14 5h3.5v14H14", c, 2.2) + _fill("M12 8.5l-5.5 3.5 5.5 3.5z", c)
    if name == "clip":  # a strip of film between two brackets: a piece of the recording
        return (_stroke("M5.5 4.5H3v15h2.5M18.5 4.5H21v15h-2.5", c, 1.7) + rect(7, 6.5, 10, 11, "none", 1, c, 1.7) +
                _stroke("M7 10h10M7 14h10", c, 1.3))
    if name == "eject":  # a triangle over a bar: take the card out
        return _fill("M12 4.5l7.5 8.5h-15z", c) + rect(4.5, 16, 15, 3, c, 1)
    if name == "globe":
        return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.7"/>' % c +
                '<ellipse cx="12" cy="12" rx="4" ry="9" fill="none" stroke="%s" stroke-width="1.5"/>' % c +
                _stroke("M3.5 9h17M3.5 15h17", c, 1.4))
    if name == "up":
        return _stroke("M7 14.5l5-5 5 5", c, 2.2)
    if name == "down":
        return _stroke("M7 9.5l5 5 5-5", c, 2.2)
    if name == "close":
        return _stroke("M7 7l10 10M17 7L7 17", c, 1.8)
    if name == "minimize":
        return _stroke("M6.5 12.5h11", c, 1.8)
    if name == "maximize":
        return rect(6.5, 6.5, 11, 11, "none", 1.5, c, 1.7)
    if name == "pin":
        return (_fill("M12 21.5s-6.5-6.3-6.5-11.2a6.5 6.5 0 0 1 13 0c0 4.9-6.5 11.2-6.5 11.2z", c) +
                '<circle cx="12" cy="10.3" r="2.4" fill="%s"/>' % HEADER)
    if name == "clock":
        return ('<circle cx="12" cy="12" r="9" fill="none" stroke="%s" stroke-width="1.8"/>' % c +
                _stroke("M12 7v5.3l3.4 2.2", c, 1.8))
    if name == "crosshair":
        return ('<circle cx="12" cy="12" r="6.5" fill="none" stroke="%s" stroke-width="1.6"/>' % c +
                _stroke("M12 2.5v4M12 17.5v4M2.5 12h4M17.5 12h4", c, 1.6) + '<circle cx="12" cy="12" r="1.6" fill="%s"/>' % c)
    if name == "folder_card":
        return icon("folder", c)
    if name == "save":
        return (_stroke("M5 4h11l3 3v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1z", c, 1.8) + _stroke("M8 4v5h7V4", c, 1.5) +
                rect(8, 13.5, 8, 6.5, "none", 0.5, c, 1.5))
    if name == "lens":
        return ('<circle cx="12" cy="12" r="9.5" fill="none" stroke="%s" stroke-width="2"/>' % c +
                '<circle cx="12" cy="12" r="5" fill="%s"/>' % c + '<circle cx="10.3" cy="10.3" r="1.5" fill="#ffffff" '
                'opacity="0.8"/>')
    raise KeyError(name)


# ---------------------------------------------------------------------------------------------------------------
# Output collection
# ---------------------------------------------------------------------------------------------------------------
FILES = {}  # path relative to skin/ -> text


def put(path, content):
    FILES[path] = content


def put_image(name, svg):
    """name: image path relative to skin/ without extension; writes name.svg beside the future name.png."""
    put(name + ".svg", svg)
    return name + ".png"


STATES = ("normal", "pressed", "over")
SUFFIX = {"normal": "", "pressed": "_pressed", "over": "_over"}


def state_images(name, draw, w, h):
    """draw(state) -> svg body; writes the three state images and returns the image names by state."""
    return {st: put_image(name + SUFFIX[st], svg_doc(w, h, draw(st))) for st in STATES}


# ---------------------------------------------------------------------------------------------------------------
# Button faces
# ---------------------------------------------------------------------------------------------------------------
def tool_face(w, h, bg, ico, label=None, active=False, danger=False):
    """Flat toolbar button: icon (and caption) on the panel; a rounded plate appears on hover and press."""
    def draw(st):
        out = [rect(0, 0, w, h, bg)]
        plate = {"normal": None, "over": HOVER, "pressed": PRESS}[st]
        if danger and st != "normal":
            plate = {"over": "#c42b1c", "pressed": "#8f1f14"}[st]
        if active and st == "normal":
            plate = "#263549"
        if plate:
            out.append(rect(1, 1, w - 2, h - 2, plate, 6))
        if active:
            out.append(rect(w / 2 - 9, h - 3, 18, 2, ACCENT_HI if st != "pressed" else ACCENT, 1))
        col = ICON_HI if st != "normal" or active else ICON
        if danger and st != "normal":
            col = "#ffffff"
        if label:
            # The caption under the icon is drawn by the program in the user's language (caption_label).
            s = 20.0 / 24
            out.append(group(icon(ico, col), (w - 20) / 2, 4 + (1 if st == "pressed" else 0), s))
        else:
            size = min(w, h) * 0.62
            out.append(group(icon(ico, col), (w - size) / 2, (h - size) / 2 + (1 if st == "pressed" else 0),
                             size / 24))
        return "".join(out)
    return draw


def round_face(w, h, bg, ico, primary=False):
    """Round transport button; the primary one is filled with the accent colour."""
    def draw(st):
        r = min(w, h) / 2 - 1
        cx, cy = w / 2, h / 2
        out = [rect(0, 0, w, h, bg)]
        if primary:
            fill = {"normal": ACCENT, "over": ACCENT_HI, "pressed": ACCENT_LO}[st]
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy + 0.5), fmt(r), "#0c0c0c"))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy), fmt(r - 0.5), fill))
            col = "#ffffff"
        else:
            fill = {"normal": None, "over": HOVER, "pressed": PRESS}[st]
            if fill:
                out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy), fmt(r), fill))
            col = ICON_HI if st != "normal" else ICON
        size = min(w, h) * (0.56 if primary else 0.6)
        dx = 1.0 if (primary and ico == "play") else 0
        out.append(group(icon(ico, col), (w - size) / 2 + dx, (h - size) / 2 + (0.5 if st == "pressed" else 0),
                         size / 24))
        return "".join(out)
    return draw


def pill_face(w, h, bg, label, dot=None, ico=None, size=10.5, selected=False, radius=None, words=False):
    """Rounded text button (segments, tabs, dialog buttons). A label of words (words=True) is left out of the image:
    the program draws it in the user's language where pill_label says."""
    rx = h / 2 if radius is None else radius

    def draw(st):
        out = [rect(0, 0, w, h, bg)]
        if selected:
            fill = {"normal": ACCENT, "over": ACCENT_HI, "pressed": ACCENT_LO}[st]
            border, col = "#0d3c7a", "#ffffff"
        else:
            fill = {"normal": "#393939", "over": "#454545", "pressed": "#1c1c1c"}[st]
            border, col = PANEL_LINE, ("#e8e8e8" if st == "normal" else "#ffffff")
        out.append(rect(0.5, 0.5, w - 1, h - 1, fill, rx, border, 1))
        if st != "pressed":
            out.append('<path d="M%s 1.5h%s" stroke="%s" stroke-width="1" opacity="0.55"/>' % (
                fmt(rx), fmt(w - 2 * rx), "#ffffff" if selected else "#5a5a5a"))
        dy = 1 if st == "pressed" else 0
        tw = approx_width(label, size, "bold")
        lead = 0
        if dot:
            lead = 12
        if ico:
            lead = 20
        x0 = (w - tw - lead) / 2
        if dot:
            out.append('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>' % (fmt(x0 + 3.5), fmt(h / 2 + dy), dot))
        if ico:
            out.append(group(icon(ico, col), x0 - 1, h / 2 - 8 + dy, 16 / 24))
        if not words:
            out.append(text(x0 + lead + tw / 2, h / 2 + size * 0.36 + dy, label, size, col, "bold", "middle", FONT))
        return "".join(out)
    return draw


# ---------------------------------------------------------------------------------------------------------------
# Button labels drawn by the program (skin_labels.xml): the words of a button in the user's language, over an image
# that leaves them out. Each gives the English text, where it stands (centre x, baseline y), its font in pixels and
# its colour in each state; pressed_dy moves it down while pressed.
# ---------------------------------------------------------------------------------------------------------------
LABELS = []


def caption_label(name, w, h, label, active=False):
    """The caption under a toolbar button's icon (tool_face)."""
    LABELS.append((name, label, w / 2, h - 6, 8, FONT_COND, ICON_HI if active else MUTED, ICON_HI, ICON_HI, 0, "bold",
                   "middle", 0.3))


def option_label(name, w, h, label, selected):
    """The words of a settings option (option_face): centred right of its round mark."""
    size = 11 if len(label) < 10 else 10.5
    normal = "#ffffff" if selected else "#d0d0d0"
    LABELS.append((name, label, 26 + (w - 30) / 2, h / 2 + size * 0.36, size, FONT, normal, "#ffffff", "#ffffff", 0,
                   "bold" if selected else "normal", "middle"))


def check_label(name, h, label, on):
    """The words of the clock check box (check_face), from beside its box."""
    normal = "#ffffff" if on else "#d0d0d0"
    LABELS.append((name, label, 34, h / 2 + 4, 11, FONT, normal, normal, normal, 0, "bold" if on else "normal",
                   "start"))


def pill_label(name, w, h, label, dot=None, ico=None, size=10.5, selected=False):
    """The words of a pill button (pill_face with words=True): centred beside its dot or icon."""
    lead = 20 if ico else (12 if dot else 0)
    normal = "#ffffff" if selected else "#e8e8e8"
    LABELS.append((name, label, (w + lead) / 2, h / 2 + size * 0.36, size, FONT, normal, "#ffffff", "#ffffff", 1))


def labels_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Button labels the program draws over their images, in the user's language (tools/skin_art.py). -->",
             "<Labels>"]
    for entry in LABELS:
        name, label, x, y, size, family, normal, over, pressed, dy = entry[:10]
        weight, anchor = entry[10:12] if len(entry) > 10 else ("bold", "middle")
        extra = "" if anchor == "middle" else ' anchor="%s"' % anchor
        if len(entry) > 12:
            extra += ' spacing="%s"' % fmt(entry[12])
        lines.append('  <Label name="%s" text="%s" x="%s" y="%s"%s size="%s" family="%s" weight="%s" normal="%s" '
                     'over="%s" pressed="%s" pressed_dy="%d"/>' % (name, escape(label), fmt(x), fmt(y), extra,
                                                                   fmt(size), family, weight, normal, over, pressed,
                                                                   dy))
    # A window's own words, over its background (frame="the window's skin name").
    for frame, label, x, y, size, family, fill, weight, anchor, spacing in FRAME_LABELS:
        extra = "" if anchor == "start" else ' anchor="%s"' % anchor
        if spacing:
            extra += ' spacing="%s"' % fmt(spacing)
        lines.append('  <Label frame="%s" text="%s" x="%s" y="%s"%s size="%s" family="%s" weight="%s" normal="%s"/>' %
                     (frame, escape(label), fmt(x), fmt(y), extra, fmt(size), family, weight, fill))
    lines.append("</Labels>")
    return "\n".join(lines) + "\n"


def approx_width(s, size, weight="normal"):
    """Rough advance of DejaVu Sans (bold), enough to centre a label beside a dot or an icon."""
    narrow = set("il.,:;'|!ftjI ")
    wide = set("MWmw%")
    units = 0.0
    for ch in s:
        if ch in narrow:
            units += 0.36
        elif ch in wide:
            units += 0.92
        elif ch.isupper():
            units += 0.74
        elif ch.isdigit():
            units += 0.70
        else:
            units += 0.62
    return units * size * (1.06 if weight == "bold" else 1.0)


# ---------------------------------------------------------------------------------------------------------------
# Skin file writing
# ---------------------------------------------------------------------------------------------------------------
class SkinFile:
    def __init__(self, comment):
        self.comment = comment
        self.frames = []
        self.buttons = []
        self.sliders = []
        self.widgets = []

    def button(self, name, x, y, w, h, images, shown=True):
        self.buttons.append((name, x, y, w, h, images, shown))

    def slider(self, name, x, y, w, h, background, thumb, over):
        self.sliders.append((name, x, y, w, h, background, thumb, over))

    def widget(self, name, x, y, w, h, shown=True, note=None):
        self.widgets.append((name, x, y, w, h, shown, note))

    def frame(self, xml):
        self.frames.append(xml)

    def render(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Written by tools/skin_art.py; the images beside the SVG sources are rendered by "
               "tools/render-skin.sh. -->",
               '<Skin name="Tarvix Dark" author="Tarvix" comment="%s" application="tarvix">' % escape(self.comment),
               '  <Transparency red="255" green="0" blue="255"/>']
        out += self.frames
        if self.buttons:
            out.append("  <Buttons>")
            for name, x, y, w, h, im, shown in self.buttons:
                hide = ' shown="false"' if not shown else ""
                out.append('    <%s pos="%d,%d" size="%d,%d"%s normal="%s" pressed="%s" over="%s"/>' % (
                    name, x, y, w, h, hide, im["normal"], im["pressed"], im["over"]))
            out.append("  </Buttons>")
        if self.sliders:
            out.append("  <Sliders>")
            for name, x, y, w, h, bg, th, ov in self.sliders:
                out.append('    <%s pos="%d,%d" size="%d,%d" background="%s" slider="%s" over="%s"/>' % (
                    name, x, y, w, h, bg, th, ov))
            out.append("  </Sliders>")
        if self.widgets:
            out.append("  <Widgets>")
            for name, x, y, w, h, shown, note in self.widgets:
                if note:
                    out.append("    <!-- %s -->" % note)
                out.append('    <%s pos="%d,%d" size="%d,%d" shown="%s"/>' % (
                    name, x, y, w, h, "true" if shown else "false"))
            out.append("  </Widgets>")
        out.append("</Skin>")
        return "\n".join(out) + "\n"


def frame_xml(name, prefix, title_height, boxes, title_font=True):
    lines = ['  <Frame name="%s" movable="yes">' % name]
    for part in ("top_left", "top", "top_right", "left", "body", "right", "bottom_left", "bottom", "bottom_right"):
        lines.append('    <%s skin="frame/%s_%s.png"/>' % (part, prefix, part))
    lines.append('    <titlebar height="%d"/>' % title_height)
    lines.append('    <titleposition placement="left"/>')
    if title_font:
        lines.append('    <titlefont name="NanumSquare" size="10" weight="bold"/>')
    for kind, (x, y) in boxes:
        lines.append('    <%sbox measure="%d,%d" relate_to="top" normal="frame/%s.png" over="frame/%s_over.png" '
                     'pressed="frame/%s_pressed.png"/>' % (kind, x, y, kind, kind, kind))
    lines.append("  </Frame>")
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------------------------
# Window backgrounds: one picture per window, cut into its nine slices.
# ---------------------------------------------------------------------------------------------------------------
def window_shell(w, h, radius, title_h, title=None, title_icon=None):
    """Outline, rim, title bar and body of a window; transparent outside the rounded corners."""
    out = ['<defs><clipPath id="win"><rect x="0" y="0" width="%d" height="%d" rx="%d"/></clipPath>'
           '</defs>' % (w, h, radius)]
    out.append('<g clip-path="url(#win)">')
    out.append(rect(0, 0, w, h, BODY))
    out.append(rect(0, 0, w, title_h, HEADER))
    out.append(rect(0, title_h - 1, w, 1, "#161616"))
    out.append(rect(0, title_h, w, 1, "#383838"))
    out.append("</g>")
    out.append(rect(0.5, 0.5, w - 1, h - 1, "none", radius - 0.5, EDGE, 1))
    out.append(rect(1.5, 1.5, w - 3, h - 3, "none", radius - 1.5, RIM, 1, ' opacity="0.6"'))
    return out


def slice_comments(prefix, w, h, left, right, top, bottom):
    """Cuts a w by h picture so that the slices put it back together unscaled at exactly w by h."""
    mw, mh = w - left - right, h - top - bottom
    cuts = {
        "top_left": (0, 0, left, top), "top": (left, 0, mw, top), "top_right": (w - right, 0, right, top),
        "left": (0, top, left, mh), "body": (left, top, mw, mh), "right": (w - right, top, right, mh),
        "bottom_left": (0, h - bottom, left, bottom), "bottom": (left, h - bottom, mw, bottom),
        "bottom_right": (w - right, h - bottom, right, bottom),
    }
    return ["slice frame/%s_%s.png %d %d %d %d" % ((prefix, k) + v) for k, v in cuts.items()]


def panel(x, y, w, h, fill, rx=6, line=PANEL_LINE):
    """A recessed panel: dark border, a faint light lower edge."""
    return (rect(x, y + 1, w, h, "#3a3a3a", rx) + rect(x, y, w, h, line, rx) +
            rect(x + 1, y + 1, w - 2, h - 2, fill, max(rx - 1, 0)))


# The window whose background is being drawn, while its words go to the labels file instead of its picture.
WORDS_OF = [None]
FRAME_LABELS = []


def words(x, y, s, size, fill, weight="normal", anchor="start", family=FONT, spacing=0):
    """Words on a window's background: drawn by the program in the user's language (frame labels), or into the
    picture outside a window that takes them."""
    if WORDS_OF[0] is None:
        return text(x, y, s, size, fill, weight, anchor, family, spacing)
    FRAME_LABELS.append((WORDS_OF[0], s, x, y, size, family, fill, weight, anchor, spacing))
    return ""


def caption(x, y, s, fill=CAPTION, size=9, anchor="start"):
    return words(x, y, s, size, fill, "bold", anchor, FONT, 1.0)


def box_images():
    """Close, minimise and maximise boxes, on the title bar colour at their height (y 7 to 37 of a 44 bar)."""
    for kind, ico in (("close", "close"), ("minimize", "minimize"), ("maximize", "maximize")):
        draw = tool_face(34, 30, HEADER, ico, danger=(kind == "close"))
        for st in STATES:
            put_image("frame/" + kind + SUFFIX[st], svg_doc(34, 30, draw(st)))


# ---------------------------------------------------------------------------------------------------------------
# Main window, 964 by 768
# ---------------------------------------------------------------------------------------------------------------
MAIN_W, MAIN_H, TITLE_H = 964, 768, 44
LARGE = (3, 46, 640, 360)
SMALL = (646, 79, 315, 235)
GRAPH = (97, 450, 550, 100)
DIALOG_BUTTON = (96, 26)

# Toolbar in the title bar: (skin name, icon, caption, active look)
TOOLBAR = [
    [("btn_fileopen", "file", "OPEN", False), ("btn_folderopen", "folder", "FOLDER", False),
     ("btn_filesave", "export", "EXPORT", False), ("btn_export_clip", "clip", "CLIP", False)],
    [("btn_capture", "camera", "SNAPSHOT", False), ("btn_changeview", "swap", "SWAP", False)],
    [("btn_map_on", "map", "MAP", False), ("btn_setting", "gear", "SETTINGS", False),
     ("btn_format", "card", "FORMAT", False), ("btn_remove_card", "eject", "EJECT", False),
     ("btn_info", "info", "ABOUT", False)],
]
TB_W, TB_H, TB_Y, TB_GAP, TB_SEP = 48, 38, 3, 2, 14


def main_layout():
    """Computes every control's rectangle of the main window."""
    L = {}
    x = 868  # right end of the toolbar; the window boxes follow
    separators = [875]
    for grp in reversed(TOOLBAR):
        for item in reversed(grp):
            x -= TB_W
            L[item[0]] = (x, TB_Y, TB_W, TB_H)
            x -= TB_GAP
        x += TB_GAP
        separators.append(x - TB_SEP // 2)
        x -= TB_SEP
    L["btn_map_off"] = L["btn_map_on"]
    L["separators"] = separators[:-1]
    L["btn_homepage"] = (352, 7, 30, 30)
    # Transport row between the large pane and the graph.
    L["btn_play"] = (8, 409, 36, 36)
    cluster = ["btn_re", "btn_pause", "btn_stop", "btn_next"]
    for i, n in enumerate(cluster):
        L[n] = (506 + 34 * i, 411, 32, 32)
    # The clip's mark buttons sit at the seek bar's right end, before the cluster.
    L["btn_mark_out"] = (L["btn_re"][0] - 10 - 28, 413, 28, 28)
    L["btn_mark_in"] = (L["btn_mark_out"][0] - 30, 413, 28, 28)
    bar_x = 8 + 36 + 14
    bar_w = L["btn_mark_in"][0] - L["btn_play"][0] - L["btn_play"][2] - 35
    L["sln_main_loading"] = (bar_x, 418, bar_w, 18)
    # Dashboard below the graph.
    rates = ["btn_1x", "btn_2x", "btn_3x", "btn_4x"]
    for i, n in enumerate(rates):
        L[n] = (60 + i * 50, 609, 48, 26)
    L["btn_volume"] = L["btn_volume_mute"] = (452, 606, 32, 32)
    L["sln_volume"] = (488, 613, 144, 18)
    # Cards
    L["card_speed"] = (8, 648, 220, 112)
    L["card_gps"] = (236, 648, 200, 112)
    L["card_time"] = (444, 648, 192, 112)
    L["btxt_gpsspeed"] = (85, 678, 66, 42)
    L["img_gpskm"] = L["img_gpsmph"] = (94, 720, 48, 16)
    L["btn_speed"] = (74, 737, 88, 20)
    L["btxt_gpslat"] = (250, 692, 150, 16)
    L["btxt_gpslon"] = (250, 736, 150, 16)
    # The elapsed time and the length on one line, the camera's clock at the picture shown below them.
    L["btxt_play_hour"] = (458, 692, 64, 18)
    L["btxt_tot_hour"] = (522, 692, 100, 18)
    L["btxt_real_time"] = (458, 736, 170, 18)
    # G-sensor card around the graph, and the speed graph below it; the button picks what both graphs span.
    L["card_gsensor"] = (3, 447, 645, 152)
    L["img_speed_graph"] = (97, 555, 550, 42)
    # The drive timeline, between the rate row and the cards.
    L["img_drive_timeline"] = (8, 637, 632, 10)
    L["btn_graph_span"] = (10, 557, 80, 20)
    for i, n in enumerate(["btxt_gsensor_x", "btxt_gsensor_y", "btxt_gsensor_z"]):
        L[n] = (16, 462 + 20 * i, 72, 16)
    L["gsensor_bk"] = GRAPH
    # Now-playing strip above the small pane.
    L["strip"] = (646, 47, 315, 28)
    L["txt_filename"] = (654, 52, 228, 18)
    L["txt_filetype"] = (888, 52, 66, 18)
    # File list.
    tabs = ["btn_allfile", "btn_normal", "btn_event", "btn_park", "btn_drives"]
    for i, n in enumerate(tabs):
        L[n] = (651 + i * 62, 322, 59, 26)
    L["img_list_title_listctrl"] = (651, 356, 296, 22)
    L["img_list_listctrl"] = (651, 379, 296, 378)
    L["btn_sln_up"] = (949, 356, 12, 22)
    L["sln_file_list"] = (949, 379, 12, 355)
    L["btn_sln_down"] = (949, 735, 12, 22)
    L["card_list"] = (649, 354, 314, 405)
    return L


def main_background(L):
    w, h = MAIN_W, MAIN_H
    WORDS_OF[0] = "PlayerFrame"
    out = window_shell(w, h, 10, TITLE_H)
    # Brand.
    out.append(group(icon("lens", ACCENT), 14, 10, 1.0))
    out.append(text(46, 29, "TARVIX", 19, "#f2f2f2", "bold", "start", FONT, 2.5))
    out.append(rect(142, 14, 1, 17, "#444444"))
    out.append(words(152, 20, "DUAL-CHANNEL", 8.5, MUTED, "bold", "start", FONT, 1.2))
    out.append(words(152, 32, "DASHCAM VIEWER", 8.5, MUTED, "bold", "start", FONT, 1.2))
    for sx in L["separators"]:
        out.append(rect(sx, 11, 1, 22, "#3a3a3a"))
    # Video panes: a bezel and a resting picture shown while no recording plays.
    for (x, y, pw, ph), label in ((LARGE, "FRONT CAMERA"), (SMALL, "REAR CAMERA")):
        out.append(rect(x - 1, y - 1, pw + 2, ph + 2, "#0b0b0b"))
        out.append(rect(x, y, pw, ph, VIDEO))
        big = pw > 400
        s = 2.6 if big else 1.7
        cx, cy = x + pw / 2, y + ph / 2 - (14 if big else 10)
        out.append(group(icon("camera", "#353535"), cx - 12 * s, cy - 12 * s, s))
        out.append(words(cx, cy + 12 * s + 18, label, 11 if big else 9.5, "#4d4d4d", "bold", "middle", FONT, 2))
        if big:
            out.append(words(cx, cy + 12 * s + 38, "Pick a list on the right, or open a recording or a folder",
                             10, "#3f3f3f", "normal", "middle", FONT))
    # Now-playing strip.
    x, y, sw, sh = L["strip"]
    out.append(panel(x, y, sw, sh, PANEL39, 5))
    out.append(rect(L["txt_filetype"][0] - 5, y + 6, 1, sh - 12, "#3a3a3a"))
    # Transport: the seek groove lies in the slider itself; a faint rule ties the row together.
    # G-sensor card.
    x, y, cw, ch = L["card_gsensor"]
    out.append(panel(x, y, cw, ch, PANEL32, 6))
    out.append(caption(16, 541, "G-SENSOR", CAPTION, 8.5))
    out.append(caption(16, 592, "SPEED", CAPTION, 8.5))
    out.append(rect(GRAPH[0], GRAPH[1] + GRAPH[3] + 2, GRAPH[2], 1, "#2c2c2c"))
    for i, col in enumerate(("#e60000", "#008c00", "#0096dc")):
        ty = L["btxt_gsensor_x"][1] + 20 * i
        out.append(rect(10, ty + 3, 3, 10, col, 1.5))
    out.append(rect(GRAPH[0] - 3, y + 8, 1, ch - 16, "#2c2c2c"))
    # Dashboard row: rate and volume.
    out.append(caption(12, 626, "RATE", CAPTION, 8.5))
    out.append(caption(L["btn_volume"][0] - 10, 626, "VOLUME", CAPTION, 8.5, "end"))
    # Cards.
    x, y, cw, ch = L["card_speed"]
    out.append(panel(x, y, cw, ch, PANEL32, 8))
    out.append(caption(x + 12, y + 20, "SPEED"))
    cx, cy, r = x + cw / 2, y + 58, 46
    out.append(speed_dial(cx, cy, r))
    x, y, cw, ch = L["card_gps"]
    out.append(panel(x, y, cw, ch, PANEL39, 8))
    out.append(caption(x + 12, y + 20, "POSITION"))
    out.append(group(icon("crosshair", "#4a4a4a"), x + cw - 32, y + 8, 0.8))
    out.append(words(x + 14, y + 40, "LATITUDE", 8, MUTED, "normal", "start", FONT, 0.8))
    out.append(words(x + 14, y + 84, "LONGITUDE", 8, MUTED, "normal", "start", FONT, 0.8))
    out.append(rect(x + 14, y + 66, cw - 28, 1, "#323232"))
    x, y, cw, ch = L["card_time"]
    out.append(panel(x, y, cw, ch, PANEL39, 8))
    out.append(caption(x + 12, y + 20, "PLAYBACK"))
    out.append(group(icon("clock", "#4a4a4a"), x + cw - 32, y + 8, 0.8))
    out.append(words(x + 14, y + 40, "ELAPSED / LENGTH", 8, MUTED, "normal", "start", FONT, 0.8))
    out.append(words(x + 14, y + 84, "CAMERA CLOCK", 8, MUTED, "normal", "start", FONT, 0.8))
    out.append(rect(x + 14, y + 66, cw - 28, 1, "#323232"))
    # File list card.
    x, y, cw, ch = L["card_list"]
    out.append(panel(x, y, cw, ch, LIST, 4))
    out.append(rect(L["btn_sln_up"][0] - 1, L["btn_sln_up"][1], 1, 401, "#2a2a2a"))
    WORDS_OF[0] = None
    body = "\n".join(out)
    comments = slice_comments("main", w, h, 12, 12, TITLE_H + 2, 12)
    return svg_doc(w, h, body, "rgba", comments)


def speed_dial(cx, cy, r):
    """Decorative speedometer ring: 240 degrees of ticks, the first third lit."""
    out = []
    start, sweep, n = 150, 240, 41
    for i in range(n):
        a = math.radians(start + sweep * i / (n - 1))
        major = i % 5 == 0
        r1 = r - (9 if major else 5)
        col = ACCENT if i <= 13 else ("#505050" if major else "#383838")
        out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%s" '
                   'stroke-linecap="round"/>' % (cx + r1 * math.cos(a), cy + r1 * math.sin(a), cx + r * math.cos(a),
                                                 cy + r * math.sin(a), col, 2 if major else 1.2))
    return "".join(out)


def main_skin():
    L = main_layout()
    skin = SkinFile("Dark skin of the Tarvix viewer\\nMain window and information window")
    put_image("frame/main", main_background(L))
    box_images()
    skin.frame(frame_xml("PlayerFrame", "main", TITLE_H, [("minimize", (882, 7)), ("close", (918, 7))], False))
    put_image("frame/info", info_background())
    skin.frame(frame_xml("CaptureFrame", "info", 40, [("close", (270, 5))]))

    def btn(name, draw, shown=True):
        x, y, w, h = L[name]
        skin.button(name, x, y, w, h, state_images("main/" + name, draw(w, h), w, h), shown)

    for grp in TOOLBAR:
        for name, ico, label, active in grp:
            btn(name, lambda w, h, i=ico, l=label, a=active: tool_face(w, h, HEADER, i, l, a))
            caption_label(name, TB_W, TB_H, label, active)
    btn("btn_map_off", lambda w, h: tool_face(w, h, HEADER, "map", "MAP", True))
    caption_label("btn_map_off", TB_W, TB_H, "MAP", True)
    btn("btn_homepage", lambda w, h: tool_face(w, h, HEADER, "globe"), False)
    btn("btn_play", lambda w, h: round_face(w, h, BODY, "play", True))
    for name, ico in (("btn_re", "prev"), ("btn_pause", "pause"), ("btn_stop", "stop"), ("btn_next", "next")):
        btn(name, lambda w, h, i=ico: round_face(w, h, BODY, i))
    for name, label in (("btn_1x", "0.5×"), ("btn_2x", "1×"), ("btn_3x", "1.5×"), ("btn_4x", "2×")):
        btn(name, lambda w, h, l=label: pill_face(w, h, BODY, l, size=10.5, radius=6))
    for name, ico in (("btn_mark_in", "mark_in"), ("btn_mark_out", "mark_out")):
        btn(name, lambda w, h, i=ico: round_face(w, h, BODY, i))
    btn("btn_volume", lambda w, h: round_face(w, h, BODY, "volume"))
    btn("btn_volume_mute", lambda w, h: round_face(w, h, BODY, "mute"), False)
    btn("btn_speed", lambda w, h: pill_face(w, h, PANEL32, "km/h · mph", size=9.5))
    for name, label, dot in (("btn_allfile", "ALL", "#9a9a9a"), ("btn_normal", "NORMAL", "#3fb950"),
                             ("btn_event", "EVENT", "#f0883e"), ("btn_park", "PARKING", "#a371f7"),
                             ("btn_drives", "DRIVES", "#2c7bb6")):
        btn(name, lambda w, h, l=label, d=dot: pill_face(w, h, BODY, l, dot=d, size=8, radius=6, words=True))
        pill_label(name, L[name][2], L[name][3], label, dot=dot, size=8)
    btn("btn_graph_span", lambda w, h: pill_face(w, h, PANEL32, "FILE / DRIVE", size=7.5, radius=5, words=True))
    pill_label("btn_graph_span", L["btn_graph_span"][2], L["btn_graph_span"][3], "FILE / DRIVE", size=7.5)
    # The information window's own button, placed in its coordinates.
    x, y, w, h = INFO_REMOVE
    skin.button("btn_info_remove_card", x, y, w, h,
                state_images("info/btn_remove_card",
                             pill_face(w, h, BODY, "REMOVE CARD SAFELY", ico="eject", size=9, words=True), w, h))
    pill_label("btn_info_remove_card", w, h, "REMOVE CARD SAFELY", ico="eject", size=9)
    # The clip export's progress dialog: its one button, Cancel while it runs and Close after a failure; and the
    # clip's picture options' Export. The code loads them by path.
    for name, label in (("dialog/btn_cancel", "CANCEL"), ("dialog/btn_close", "CLOSE"),
                        ("dialog/btn_export", "EXPORT")):
        state_images(name, pill_face(DIALOG_BUTTON[0], DIALOG_BUTTON[1], BODY, label, size=9, radius=6, words=True),
                     *DIALOG_BUTTON)
        pill_label(name, DIALOG_BUTTON[0], DIALOG_BUTTON[1], label, size=9)
    btn("btn_sln_up", lambda w, h: scroll_face(w, h, "up"))
    btn("btn_sln_down", lambda w, h: scroll_face(w, h, "down"))

    # Sliders.
    x, y, w, h = L["sln_main_loading"]
    skin.slider("sln_main_loading", x, y, w, h, *seek_images("main/seek", w, h, BODY, "main/viewer_main_loading_bar"))
    x, y, w, h = L["sln_volume"]
    skin.slider("sln_volume", x, y, w, h, *seek_images("main/volume", w, h, BODY, "main/volume_thumb"))
    x, y, w, h = L["sln_file_list"]
    skin.slider("sln_file_list", x, y, w, h, *vscroll_images(w, h))

    # Fixed pictures the code loads by path.
    put_image("main/kmph", unit_picture("km/h", *L["img_gpskm"][2:]))
    put_image("main/mph", unit_picture("mph", *L["img_gpsmph"][2:]))
    put_image("main_zephra/gsensor_background", gsensor_picture())

    # Windows the code creates and the skin only places.
    notes = {
        "videoplayer0": "video panes: the large and the small rectangle",
        "txt_filename": "static texts: the code sets their fonts and colours; each sits on a panel of its colour",
        "img_gpsmph": "pictures loaded by the code: speed units, the G-sensor placeholder",
        "img_list_title_listctrl": "file list: header and rows",
        "img_speed_graph": "the speed graph, drawn by the code",
        "img_drive_timeline": "the drive timeline, drawn by the code while a drive plays",
    }
    places = [("videoplayer0", LARGE), ("videoplayer1", SMALL)]
    for n in ("txt_filename", "txt_filetype", "btxt_play_hour", "btxt_tot_hour", "btxt_real_time", "btxt_gsensor_x",
              "btxt_gsensor_y", "btxt_gsensor_z", "btxt_gpsspeed", "btxt_gpslat", "btxt_gpslon", "img_gpsmph",
              "img_gpskm", "gsensor_bk", "img_list_title_listctrl", "img_list_listctrl", "img_speed_graph",
              "img_drive_timeline"):
        places.append((n, L[n]))
    for n, r in places:
        # The drive timeline shows only while a drive plays.
        skin.widget(n, *r, shown=n != "img_drive_timeline", note=notes.get(n))
    put("skin_main.xml", skin.render())
    return L


def scroll_face(w, h, ico):
    def draw(st):
        fill = {"normal": "#2b2b2b", "over": "#454545", "pressed": "#1b1b1b"}[st]
        col = ICON if st == "normal" else ICON_HI
        return (rect(0, 0, w, h, LIST) + rect(0, 0, w, h, fill, 3) +
                group(icon(ico, col), (w - 12) / 2, (h - 12) / 2, 0.5))
    return draw


def seek_images(name, w, h, bg, thumb_name):
    """Track (drawn stretched to the slider) and thumb (drawn unscaled over it, without transparency)."""
    cy = h / 2

    def groove(width):
        return (rect(0, 0, width, h, bg) + rect(0, cy - 2.5, width, 5, "#151515", 2.5) +
                rect(0, cy + 1.5, width, 1, "#3c3c3c", 0.5, extra=' opacity="0.6"'))
    track = put_image(name + "_track", svg_doc(w, h, rect(0, 0, w, h, bg) + rect(1, cy - 2.5, w - 2, 5, "#151515", 2.5) +
                                               rect(3, cy + 2, w - 6, 1, "#3a3a3a")))
    tw = 16

    def knob(fill, ring):
        return (rect(0, 0, tw, h, bg) + rect(0, cy - 2.5, tw, 5, "#151515") + rect(0, cy + 2, tw, 1, "#3a3a3a") +
                '<circle cx="%s" cy="%s" r="7" fill="#0c0c0c" opacity="0.7"/>' % (fmt(tw / 2), fmt(cy + 0.8)) +
                '<circle cx="%s" cy="%s" r="6.5" fill="%s" stroke="%s" stroke-width="1"/>' % (
                    fmt(tw / 2), fmt(cy), fill, ring) +
                '<circle cx="%s" cy="%s" r="2.2" fill="#ffffff" opacity="0.9"/>' % (fmt(tw / 2), fmt(cy)))
    thumb = put_image(thumb_name, svg_doc(tw, h, knob(ACCENT, ACCENT_HI)))
    over = put_image(thumb_name + "_over", svg_doc(tw, h, knob(ACCENT_HI, "#9cc4fa")))
    return track, thumb, over


def vscroll_images(w, h):
    track = put_image("main/list_scroll_track", svg_doc(w, h, rect(0, 0, w, h, LIST) + rect(3, 0, w - 6, h, "#262626", 3)))
    th = 40

    def thumb(fill):
        return (rect(0, 0, w, th, LIST) + rect(3, 0, w - 6, th, "#262626") +
                rect(1.5, 1, w - 3, th - 2, fill, (w - 3) / 2))
    return (track, put_image("main/list_scroll_thumb", svg_doc(w, th, thumb("#6a6a6a"))),
            put_image("main/list_scroll_thumb_over", svg_doc(w, th, thumb(ACCENT_HI))))


def unit_picture(label, w, h):
    return svg_doc(w, h, rect(0, 0, w, h, PANEL32) + text(w / 2, h - 4, label, 11.5, "#9a9a9a", "bold", "middle",
                                                             FONT, 0.5), "rgba")


def gsensor_picture():
    w, h = GRAPH[2], GRAPH[3]
    out = [rect(0, 0, w, h, PANEL32)]
    for gx in range(0, w, 55):
        out.append(rect(gx, 0, 1, h, "#272727"))
    for base, col in ((20, "#e60000"), (40, "#008c00"), (60, "#0096dc")):
        out.append(rect(0, base, w, 1, col, extra=' opacity="0.35"'))
    out.append(text(w / 2, 88, "The G-sensor trace of the recording appears here", 10, "#4e4e4e", "normal", "middle"))
    return svg_doc(w, h, "".join(out))


INFO_REMOVE = (24, 154, 170, 26)  # the information window's safe-removal button


def info_background():
    w, h, th = 312, 195, 40
    out = window_shell(w, h, 10, th)
    out.append(group(icon("info", ICON), 12, 10, 0.85))
    WORDS_OF[0] = "CaptureFrame"
    out.append(words(38, 26, "About", 12, "#e6e6e6", "bold"))
    out.append(group(icon("lens", ACCENT), 24, 50, 1.6))
    out.append(text(76, 68, "TARVIX", 22, "#f2f2f2", "bold", "start", FONT, 2.5))
    out.append(words(76, 86, "Dual-channel dashcam viewer", 10.5, "#a8a8a8"))
    out.append(rect(24, 98, w - 48, 1, "#3a3a3a"))
    lines = ["Plays front and rear recordings in step, with", "position, speed and G-sensor trace.",
             "Double-click a video to fill the screen."]
    for i, s in enumerate(lines):
        out.append(words(24, 116 + 14 * i, s, 9.5, "#8f8f8f"))
    WORDS_OF[0] = None
    comments = slice_comments("info", w, h, 12, 12, th + 2, 12)
    return svg_doc(w, h, "\n".join(out), "rgba", comments)


# ---------------------------------------------------------------------------------------------------------------
# Map window, 300 by 400 at start, resizable and maximisable: its slices stretch cleanly.
# ---------------------------------------------------------------------------------------------------------------
def map_skin():
    skin = SkinFile("Dark skin of the Tarvix viewer\\nMap window")
    w, h, th = 300, 400, TITLE_H
    pane_x, pane_y = 11, TITLE_H + 2
    out = window_shell(w, h, 10, th)
    out.append(rect(pane_x - 1, pane_y - 1, w - 22 + 2, h - pane_y - 38 + 2, "#0b0b0b"))
    out.append(rect(pane_x, pane_y, w - 22, h - pane_y - 38, VIDEO))
    out.append(group(icon("crosshair", "#6a6a6a"), 14, h - 30, 0.75))
    out.append(text(36, h - 15, "Follows the vehicle during playback", 9, "#7a7a7a"))
    for i in range(3):  # resize grip
        for j in range(i + 1):
            out.append(rect(w - 10 - 4 * j, h - 10 - 4 * (i - j), 2, 2, "#5a5a5a"))
    comments = []
    # The body is drawn under the top middle slice's columns, so the top corners are as wide as the side slices.
    cuts = {"top_left": (0, 0, pane_x, th + 2), "top": (pane_x, 0, w - 2 * pane_x, th + 2),
            "top_right": (w - pane_x, 0, pane_x, th + 2),
            "left": (0, th + 2, pane_x, 220), "body": (pane_x, th + 2, 278, 220),
            "right": (w - pane_x, th + 2, pane_x, 220),
            "bottom_left": (0, th + 2 + 220, 260, h - th - 2 - 220), "bottom": (260, th + 2 + 220, 10, h - th - 2 - 220),
            "bottom_right": (270, th + 2 + 220, 30, h - th - 2 - 220)}
    for k, v in cuts.items():
        comments.append("slice frame/map_%s.png %d %d %d %d" % ((k,) + v))
    put_image("frame/map", svg_doc(w, h, "\n".join(out), "rgba", comments))
    # Boxes anchored to the top edge follow the right end when the window grows.
    skin.frame(frame_xml("MapFrame", "map", th, [("minimize", (182, 7)), ("maximize", (218, 7)), ("close", (254, 7))]))
    tw, tht = MAP_TITLE_W, 30
    title = (rect(0, 0, tw, tht, HEADER) + group(icon("pin", ACCENT), 0, 3, 1.0) +
             text(30, 20, "Map", 13, "#eeeeee", "bold") + text(64, 20, "GPS track", 9.5, MUTED))
    put_image("map/viewer_map_top_title", svg_doc(tw, tht, title))
    skin.widget("img_map_title", 12, 7, tw, tht, note="title picture loaded by the code; the browser pane")
    skin.widget("webbrowser", pane_x, pane_y, w - 22, h - pane_y - 38)
    map_settings_skin(skin)
    put("skin_map.xml", skin.render())


# ---------------------------------------------------------------------------------------------------------------
# Map settings: the map window's settings button (in its title bar, between the title and the boxes) and the map
# settings window MapSetFrame, 360 by 340, which chooses the map, its key and the tile address. Both are written into
# skin_map.xml.
# ---------------------------------------------------------------------------------------------------------------
MAP_TITLE_W = 130
MAP_SETTING_BUTTON = (146, 7, 34, 30)
MAPSET_W, MAPSET_H, MAPSET_TH = 360, 340, 44
MAPSET_X, MAPSET_CW = 16, 328


def map_settings_skin(skin):
    x, y, bw, bh = MAP_SETTING_BUTTON
    skin.button("btn_map_setting", x, y, bw, bh, state_images("map/btn_map_setting", tool_face(bw, bh, HEADER, "gear"),
                                                              bw, bh))
    w, h, th = MAPSET_W, MAPSET_H, MAPSET_TH
    out = window_shell(w, h, 10, th)
    WORDS_OF[0] = "MapSetFrame"
    out.append(group(icon("map", ICON), 14, 11, 0.9))
    out.append(words(42, 28, "Map settings", 13, "#eeeeee", "bold"))
    y = th + 14
    out.append(caption(MAPSET_X + 2, y + 10, "MAP", "#9a9a9a", 9))
    y += 18
    gap = 6
    fw = (MAPSET_CW - gap) // 2
    for i, (name, label, default) in enumerate((("rd_map_osm", "OpenStreetMap", True),
                                                 ("rd_map_key", "Map service (key)", False))):
        fx = MAPSET_X + i * (fw + gap)
        for sel, suffix in ((False, "n"), (True, "p")):
            imgs = state_images("map/" + name + suffix, option_face(fw, 30, label, sel), fw, 30)
            skin.button(name + suffix, fx, y, fw, 30, imgs, default == sel)
            option_label(name + suffix, fw, 30, label, sel)
    y += 30 + 14
    for field, title, note in (("txtctrl_map_key", "MAP SERVICE KEY", "Needed only for the map service; kept for you alone."),
                               ("txtctrl_map_tiles", "TILE ADDRESS", "OpenStreetMap tiles: {z}/{x}/{y}; empty: the public server.")):
        out.append(caption(MAPSET_X + 2, y + 10, title, "#9a9a9a", 9))
        y += 18
        skin.widget(field, MAPSET_X, y, MAPSET_CW, 28, note="text fields of the map settings window" if
                    field == "txtctrl_map_key" else None)
        y += 28
        out.append(words(MAPSET_X + 2, y + 14, note, 8.5, "#7a7a7a"))
        y += 30
    by = h - 12 - 8 - 34
    out.append(rect(MAPSET_X, by - 12, MAPSET_CW, 1, "#3a3a3a"))
    sw = 140
    imgs = state_images("map/btn_map_setsave", pill_face(sw, 34, BODY, "Save", ico="save", size=11, selected=True,
                                                         radius=7, words=True), sw, 34)
    skin.button("btn_map_setsave", MAPSET_X + MAPSET_CW - sw, by, sw, 34, imgs)
    pill_label("btn_map_setsave", sw, 34, "Save", ico="save", size=11, selected=True)
    if y > by - 14:
        sys.exit("map settings window layout overflows: %d > %d" % (y, by - 14))
    comments = slice_comments("mapset", w, h, 12, 12, th + 2, 12)
    WORDS_OF[0] = None
    put_image("frame/mapset", svg_doc(w, h, "\n".join(out), "rgba", comments))
    skin.frame(frame_xml("MapSetFrame", "mapset", th, [("close", (w - 43, 7))]))


# ---------------------------------------------------------------------------------------------------------------
# Settings window, 405 by 615
# ---------------------------------------------------------------------------------------------------------------
SET_W, SET_H, SET_TH = 405, 615, 44
GROUPS = [
    ("VOICE RECORDING", "mic", [("rd_voiceoff", "Off"), ("rd_voicelow", "Low"), ("rd_voicemid", "Mid"),
                                ("rd_voicehigh", "High")]),
    ("VOICE GUIDE VOLUME", "volume", [("rd_micoff", "Off"), ("rd_miclow", "Low"), ("rd_micmid", "Mid"),
                                      ("rd_michigh", "High")]),
    ("SHOCK SENSITIVITY", None, [("rd_sensL", "Low"), ("rd_sensM", "Middle"), ("rd_sensH", "High")]),
    ("PARKING MODE", None, [("rd_parkALL", "All Recording"), ("rd_parkMOTION", "Motion Detect")]),
    ("LOW-VOLTAGE CUT-OFF", None, [("rd_volcut118", "11.8 V"), ("rd_volcut120", "12.0 V"),
                                   ("rd_volcut122", "12.2 V"), ("rd_volcut237", "23.7 V"),
                                   ("rd_volcut240", "24.0 V"), ("rd_volcut243", "24.2 V")]),
]
# The settings record starts with Mid, Mid, Middle, Motion Detect and 12.0 V; the faces show that until the first
# opening refreshes them.
DEFAULT_OPTION = {"rd_voicemid", "rd_micmid", "rd_sensM", "rd_parkMOTION", "rd_volcut120"}
SET_X, SET_CW = 16, 373


def option_face(w, h, label, selected):
    def draw(st):
        out = [rect(0, 0, w, h, BODY)]
        if selected:
            fill = {"normal": "#1d3a63", "over": "#24497c", "pressed": "#172f50"}[st]
            border = ACCENT
            col = "#ffffff"
        else:
            fill = {"normal": "#363636", "over": "#414141", "pressed": "#1f1f1f"}[st]
            border = "#1a1a1a"
            col = "#d0d0d0" if st == "normal" else "#ffffff"
        out.append(rect(0.5, 0.5, w - 1, h - 1, fill, 6, border, 1))
        cx, cy = 14, h / 2 + (0.5 if st == "pressed" else 0)
        if selected:
            out.append('<circle cx="%s" cy="%s" r="6" fill="%s"/>' % (cx, fmt(cy), ACCENT))
            out.append('<circle cx="%s" cy="%s" r="2.6" fill="#ffffff"/>' % (cx, fmt(cy)))
        else:
            out.append('<circle cx="%s" cy="%s" r="5.5" fill="none" stroke="%s" stroke-width="1.5"/>' % (
                cx, fmt(cy), "#8a8a8a" if st == "normal" else "#bdbdbd"))
        # The words are drawn by the program (option_label).
        return "".join(out)
    return draw


def check_face(w, h, on):
    def draw(st):
        out = [rect(0, 0, w, h, BODY)]
        fill = {"normal": "#363636", "over": "#414141", "pressed": "#1f1f1f"}[st]
        out.append(rect(0.5, 0.5, w - 1, h - 1, fill, 6, ACCENT if on else "#1a1a1a", 1))
        bx, by = 9, h / 2 - 8
        if on:
            out.append(rect(bx, by, 16, 16, ACCENT, 4))
            out.append(_stroke("M%s %sl3.5 3.5 6.5-7" % (fmt(bx + 3.5), fmt(by + 8.2)), "#ffffff", 2.2))
        else:
            out.append(rect(bx + 0.75, by + 0.75, 14.5, 14.5, "none", 3.5, "#8a8a8a", 1.5))
        # "Set the camera clock when saving" is drawn by the program (check_label).
        out.append(text(w - 10, h / 2 + 4, "ON" if on else "OFF", 9, ACCENT_HI if on else "#7a7a7a", "bold", "end",
                        FONT, 1))
        return "".join(out)
    return draw


def set_skin():
    skin = SkinFile("Dark skin of the Tarvix viewer\\nSettings window")
    w, h, th = SET_W, SET_H, SET_TH
    out = window_shell(w, h, 10, th)
    WORDS_OF[0] = "SetFrame"
    out.append(group(icon("gear", ICON), 14, 11, 0.9))
    out.append(words(42, 28, "Camera settings", 13, "#eeeeee", "bold"))
    # Between the title and the close box: the code's note when the values shown are not the camera's.
    skin.widget("txt_setting_note", 168, 6, 188, 34, note="note on where the values shown come from")
    y = th + 14
    gap = 6
    for title, _ico, options in GROUPS:
        out.append(caption(SET_X + 2, y + 10, title, "#9a9a9a", 9))
        y += 18
        rows = [options] if len(options) <= 4 else [options[:3], options[3:]]
        if len(rows) == 2:
            out.append(words(SET_X + SET_CW, y - 8, "12 V  ·  24 V vehicles", 8.5, "#6e6e6e", "normal", "end"))
        for row in rows:
            n = len(row)
            fw = (SET_CW - gap * (n - 1)) / n
            for i, (name, label) in enumerate(row):
                fx = round(SET_X + i * (fw + gap))
                fwi = round(SET_X + (i + 1) * (fw + gap) - gap) - fx
                for sel, suffix in ((False, "n"), (True, "p")):
                    imgs = state_images("set/" + name + suffix, option_face(fwi, 30, label, sel), fwi, 30)
                    visible = (name in DEFAULT_OPTION) == sel
                    skin.button(name + suffix, fx, y, fwi, 30, imgs, visible)
                    option_label(name + suffix, fwi, 30, label, sel)
            y += 30 + 6
        y += 6
    # Time zone.
    out.append(caption(SET_X + 2, y + 10, "TIME ZONE", "#9a9a9a", 9))
    y += 18
    skin.widget("comboGMT", SET_X, y, SET_CW, 32, note="time zone box and the six clock fields")
    y += 32 + 14
    out.append(caption(SET_X + 2, y + 10, "CAMERA CLOCK", "#9a9a9a", 9))
    y += 18
    for on, suffix in ((False, "n"), (True, "p")):
        imgs = state_images("set/cb_settime" + suffix, check_face(SET_CW, 30, on), SET_CW, 30)
        skin.button("cb_settime" + suffix, SET_X, y, SET_CW, 30, imgs, not on)
        check_label("cb_settime" + suffix, 30, "Set the camera clock when saving", on)
    y += 30 + 6
    fields = [("txtctrlYear", 70), ("txtctrlMonth", 50), ("txtctrlDay", 50), ("txtctrlHour", 50), ("txtctrlMin", 50),
              ("txtctrlSec", 50)]
    fgap = (SET_CW - sum(f[1] for f in fields)) / (len(fields) - 1)
    fx = SET_X
    for name, fw in fields:
        skin.widget(name, round(fx), y, fw, 30, shown=False)
        fx += fw + fgap
    y += 30
    # Buttons at the foot.
    by = h - 12 - 8 - 34
    out.append(rect(SET_X, by - 12, SET_CW, 1, "#3a3a3a"))
    bw = (SET_CW - 10) / 2
    sel_w = int(bw)
    imgs = state_images("set/btn_selmem", pill_face(sel_w, 34, BODY, "Card folder…", ico="folder", size=11, words=True,
                                                    radius=7), sel_w, 34)
    skin.button("btn_selmem", SET_X, by, sel_w, 34, imgs)
    pill_label("btn_selmem", sel_w, 34, "Card folder…", ico="folder", size=11)
    save_x = SET_X + SET_CW - sel_w
    imgs = state_images("set/btn_setsave", pill_face(sel_w, 34, BODY, "Save to card", ico="save", size=11, words=True,
                                                     selected=True, radius=7), sel_w, 34)
    skin.button("btn_setsave", save_x, by, sel_w, 34, imgs)
    pill_label("btn_setsave", sel_w, 34, "Save to card", ico="save", size=11, selected=True)
    if y > by - 14:
        sys.exit("settings window layout overflows: %d > %d" % (y, by - 14))
    comments = slice_comments("set", w, h, 12, 12, th + 2, 12)
    WORDS_OF[0] = None
    put_image("frame/set", svg_doc(w, h, "\n".join(out), "rgba", comments))
    skin.frame(frame_xml("SetFrame", "set", th, [("close", (362, 7))]))
    put("skin_set.xml", skin.render())


def main():
    # The skin folder of the source tree, or another folder given (the tests compare the two).
    folder = sys.argv[1] if len(sys.argv) > 1 else SKIN
    main_skin()
    map_skin()
    set_skin()
    put("skin_labels.xml", labels_xml())
    for rel, content in sorted(FILES.items()):
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
    print("wrote %d files under %s" % (len(FILES), folder))


if __name__ == "__main__":
    main()
