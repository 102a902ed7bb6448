#!/usr/bin/python3
"""Makes the EAN-13 barcode font that price tags print their codes with.

Every character the encoder writes is a glyph of whole modules. "|" is 0101 and the
R-code glyphs start one module late with a blank, so that one glyph set serves both
ways of writing the guards: with separate "|" characters, or with the start guard
built into the second digit and the end guard into the last.

Run with Debian's own /usr/bin/python3, the only one that imports fontforge:
    MakeBarcodeFont.py --digits DejaVuSans.ttf --output OrnavikEAN13.ttf
"""

import argparse
import contextlib
import os
import sys


@contextlib.contextmanager
def quiet_stderr():
    """FontForge reports every oddity of a font it opens on the C stderr."""
    sys.stderr.flush()
    saved = os.dup(2)
    with open(os.devnull, "w") as devnull:
        os.dup2(devnull.fileno(), 2)
    try:
        yield
    finally:
        os.dup2(saved, 2)
        os.close(saved)


with quiet_stderr():
    import fontforge
    import psMat

FAMILY = "Ornavik EAN13"
FONT_NAME = "OrnavikEAN13"

MODULE = 100  # font units per module; em 1000, so a 20 px font is 2 px a module
ASCENT = 800
DESCENT = 200
BAR_TOP = 780
BAR_BOTTOM = 100  # data bars stop above the human-readable digits
GUARD_BOTTOM = -175  # guards reach down between the digit groups
DIGIT_BASELINE = -175
DIGIT_HEIGHT = 240

L_CODES = ["0001101", "0011001", "0010011", "0111101", "0100011",
           "0110001", "0101111", "0111011", "0110111", "0001011"]
R_CODES = ["".join("1" if bit == "0" else "0" for bit in code) for code in L_CODES]
G_CODES = [code[::-1] for code in R_CODES]
GUARD = "0101"
END_GUARD = "101"


class GlyphDesign:
    """Modules of one glyph: "1" bar, "0" space; guard modules reach lower."""

    def __init__(self, modules, guard=None, digit=None, digit_centre=None):
        self.modules = modules
        self.guard = guard or [False] * len(modules)
        self.digit = digit
        self.digit_centre = digit_centre  # in modules


def designs():
    """The glyph of every character that the encoder's tables name."""
    result = {}
    for d in range(10):
        # Set 0: the first digit in plain figures, eleven blank modules of quiet zone.
        result[chr(ord("!") + d)] = GlyphDesign("0" * 11, digit=d, digit_centre=8.0)
        # Sets 1 and 3: left-half digits of odd and even parity.
        result[chr(ord("0") + d)] = GlyphDesign(L_CODES[d], digit=d, digit_centre=3.5)
        result[chr(ord("@") + d)] = GlyphDesign(G_CODES[d], digit=d, digit_centre=3.5)
        # Set 2: right-half digits, one module late; their last module, always a space,
        # falls on the blank first module of whatever follows.
        result[chr(ord("P") + d)] = GlyphDesign("0" + R_CODES[d][:6], digit=d, digit_centre=4.5)
        # Set 4: the start guard and a left-half digit of odd parity.
        result[chr(ord("`") + d)] = GlyphDesign(
            GUARD + L_CODES[d], guard=[True] * len(GUARD) + [False] * 7, digit=d, digit_centre=7.5)
        # Set 5: a right-half digit, the end guard and seven modules of quiet zone.
        modules = "0" + R_CODES[d][:6] + "0" + END_GUARD + "0" * 7
        guard = [False] * 8 + [True] * len(END_GUARD) + [False] * 7
        result[chr(ord("p") + d)] = GlyphDesign(modules, guard=guard, digit=d, digit_centre=4.5)
    result["|"] = GlyphDesign(GUARD, guard=[True] * len(GUARD))
    return result


def rectangle(x0, y0, x1, y1):
    contour = fontforge.contour()
    contour.is_quadratic = True
    contour.moveTo(x0, y0)
    contour.lineTo(x0, y1)
    contour.lineTo(x1, y1)
    contour.lineTo(x1, y0)
    contour.closed = True
    return contour


def bars_layer(design):
    """One rectangle per run of bar modules, so that no seam shows between them."""
    layer = fontforge.layer()
    layer.is_quadratic = True
    start = None
    for i, bit in enumerate(design.modules + "0"):
        guard = i < len(design.modules) and design.guard[i]
        if start is not None and (bit == "0" or guard != design.guard[start]):
            bottom = GUARD_BOTTOM if design.guard[start] else BAR_BOTTOM
            layer += rectangle(start * MODULE, bottom, i * MODULE, BAR_TOP)
            start = None
        if bit == "1" and start is None:
            start = i
    return layer


def digit_layer(source, digit, centre):
    glyph = source[ord(str(digit))]
    layer = glyph.foreground.dup()
    scale = DIGIT_HEIGHT / 1493.0  # the figure height of the source font
    x0, _, x1, _ = glyph.boundingBox()
    middle = (x0 + x1) / 2.0 * scale
    layer.transform(psMat.compose(psMat.scale(scale), psMat.translate(centre * MODULE - middle, DIGIT_BASELINE)))
    return layer


def empty_glyph(font, code, name, width):
    glyph = font.createChar(code, name)
    glyph.width = width
    return glyph


def make_font(digits_path, output_path):
    with quiet_stderr():
        source = fontforge.open(digits_path)
    if source.em != 2048:
        source.em = 2048

    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = ASCENT + DESCENT
    font.ascent = ASCENT
    font.descent = DESCENT
    font.layers["Fore"].is_quadratic = True
    font.fontname = FONT_NAME
    font.familyname = FAMILY
    font.fullname = FAMILY
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = ("EAN-13 bars of the price-tag program. "
                      "Figures derived from DejaVu Sans (Bitstream Vera and DejaVu changes).")
    for name in ("os2_winascent", "hhea_ascent", "os2_typoascent"):
        setattr(font, name, ASCENT)
    font.os2_windescent = DESCENT
    font.hhea_descent = -DESCENT
    font.os2_typodescent = -DESCENT
    for name in ("os2_winascent_add", "os2_windescent_add", "hhea_ascent_add", "hhea_descent_add",
                 "os2_typoascent_add", "os2_typodescent_add"):
        setattr(font, name, False)
    font.hhea_linegap = 0
    font.os2_typolinegap = 0

    # Made here, or FontForge adds them wider than every real glyph.
    empty_glyph(font, -1, ".notdef", 7 * MODULE)
    empty_glyph(font, 0, ".null", 0)
    empty_glyph(font, 13, "nonmarkingreturn", 0)
    empty_glyph(font, 32, "space", 7 * MODULE)

    for char, design in sorted(designs().items()):
        glyph = font.createChar(ord(char), fontforge.nameFromUnicode(ord(char)))
        layer = bars_layer(design)
        if design.digit is not None:
            layer += digit_layer(source, design.digit, design.digit_centre)
        glyph.foreground = layer
        glyph.width = len(design.modules) * MODULE
        glyph.round()
        glyph.correctDirection()
        _, bottom, _, top = glyph.boundingBox()
        if bottom < -DESCENT or top > ASCENT:
            sys.exit("glyph %r leaves the font's ascent and descent" % char)

    font.generate(output_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--digits", required=True, help="TrueType font whose figures are copied")
    parser.add_argument("--output", required=True, help="the .ttf file to write")
    args = parser.parse_args()
    make_font(args.digits, args.output)


if __name__ == "__main__":
    main()
