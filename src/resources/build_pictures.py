#!/usr/bin/env python3
"""Turns Pemka's text drawings into the binary pictures that windres puts into the exe.

A drawing (src/resources/drawings/*.txt) is plain text: a header, then one character per pixel.

    # Comment lines start with '#'.
    kind: cursor            cursor, icon or bitmap
    bits: 4                 colour depth written: 1 (black and white), 4 (16 colours), 8, 24, 32
    hotspot: 8 6            cursors only: x y, counted from the top-left pixel
    legend:
      .  transparent        one line per character: the character, then its colour
      K  #000000  outline   #RRGGBB, or #RRGGBBAA for partly transparent pixels (32 bits only);
      W  #FFFFFF  glove     anything after the colour is a note for the reader
    picture:
    ....KK....              the rows, top row first, all of one width

Usage:
    build_pictures.py cursor OUT.cur DRAWING        a .cur file with one image and its hot spot
    build_pictures.py icon OUT.ico DRAWING...       a .ico file, one image for each drawing
    build_pictures.py bitmap OUT.bmp DRAWING        a .bmp file (transparent is not allowed)
    build_pictures.py preview OUT.png DRAWING... [--scale N]
                                                    an enlarged PNG for people to look at:
                                                    each drawing side by side, transparent parts
                                                    on a checkerboard, the hot spot ringed

Cursors and icons get an AND mask: a transparent pixel has mask bit 1 and colour 0 (black), so
the screen shows through unchanged; every other pixel has mask bit 0 and its colour. Palettes
(1, 4 and 8 bits) are the legend's colours in their order after black, which is always entry 0.
Only the Python standard library is used.
"""

import struct
import sys
import zlib

KINDS = ("cursor", "icon", "bitmap")
BITS = (1, 4, 8, 24, 32)


class DrawingError(Exception):
    pass


class Drawing:
    """One parsed drawing: size, kind, bits, hot spot and RGBA pixels (rows top first)."""

    def __init__(self, path):
        self.path = path
        self.kind = None
        self.bits = None
        self.hotspot = None
        self.legend = {}  # character -> (r, g, b, a)
        self.order = []  # legend characters in file order
        self.rows = []
        self._parse()

    def fail(self, line_no, message):
        raise DrawingError(f"{self.path}:{line_no}: {message}")

    def _parse(self):
        with open(self.path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        section = "header"
        picture_line = 0
        for no, raw in enumerate(lines, 1):
            line = raw.rstrip()
            if section == "picture":
                if not line:
                    continue
                if line.startswith("#"):
                    self.fail(no, "no comments inside the picture")
                self.rows.append((no, line))
                continue
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if section == "legend" and raw[:1] in (" ", "\t"):
                self._legend_line(no, stripped)
                continue
            key, sep, value = stripped.partition(":")
            if not sep:
                self.fail(no, f"expected 'name: value', got {stripped!r}")
            key, value = key.strip(), value.strip()
            if key == "kind":
                if value not in KINDS:
                    self.fail(no, f"kind must be one of {', '.join(KINDS)}")
                self.kind = value
                section = "header"
            elif key == "bits":
                if not value.isdigit() or int(value) not in BITS:
                    self.fail(no, f"bits must be one of {BITS}")
                self.bits = int(value)
                section = "header"
            elif key == "hotspot":
                parts = value.split()
                if len(parts) != 2 or not all(p.isdigit() for p in parts):
                    self.fail(no, "hotspot: two whole numbers, x y")
                self.hotspot = (int(parts[0]), int(parts[1]))
                section = "header"
            elif key == "legend":
                section = "legend"
            elif key == "picture":
                section = "picture"
                picture_line = no
            else:
                self.fail(no, f"unknown header line {key!r}")
        if self.kind is None or self.bits is None:
            self.fail(1, "the header needs 'kind:' and 'bits:'")
        if section != "picture" or not self.rows:
            self.fail(picture_line or len(lines), "no picture")
        self._check()

    def _legend_line(self, no, text):
        parts = text.split(None, 2)
        if len(parts) < 2 or len(parts[0]) != 1:
            self.fail(no, "legend line: one character, then its colour")
        char, value = parts[0], parts[1]
        if char in self.legend:
            self.fail(no, f"{char!r} is in the legend twice")
        if value == "transparent":
            colour = (0, 0, 0, 0)
        else:
            digits = value[1:]
            if not value.startswith("#") or len(digits) not in (6, 8):
                self.fail(no, "a colour is #RRGGBB, #RRGGBBAA or 'transparent'")
            try:
                channels = bytes.fromhex(digits)
            except ValueError:
                self.fail(no, f"bad colour {value!r}")
            colour = tuple(channels) + ((255,) if len(channels) == 3 else ())
        self.legend[char] = colour
        self.order.append(char)

    def _check(self):
        width = len(self.rows[0][1])
        for no, row in self.rows:
            if len(row) != width:
                self.fail(no, f"row is {len(row)} pixels wide, the first row is {width}")
            for ch in row:
                if ch not in self.legend:
                    self.fail(no, f"{ch!r} is not in the legend")
        self.width, self.height = width, len(self.rows)
        if self.width > 256 or self.height > 256:
            self.fail(1, "pictures are at most 256 x 256")
        used = {ch for _, row in self.rows for ch in row}
        alphas = {self.legend[ch][3] for ch in used}
        if any(0 < a < 255 for a in alphas) and self.bits != 32:
            self.fail(1, "partly transparent colours need bits: 32")
        if self.kind == "bitmap" and 0 in alphas:
            self.fail(1, "a bitmap has no transparent pixels")
        if self.kind == "cursor":
            if self.hotspot is None:
                self.fail(1, "a cursor needs 'hotspot:'")
            x, y = self.hotspot
            if not (0 <= x < self.width and 0 <= y < self.height):
                self.fail(1, f"hot spot {self.hotspot} is outside the picture")
        elif self.hotspot is not None:
            self.fail(1, "only cursors have a hot spot")
        if self.bits <= 8:
            palette = self.palette()
            if len(palette) > (1 << self.bits):
                self.fail(1, f"{len(palette)} colours do not fit in {self.bits} bits")
            if self.bits == 1 and any(c not in ((0, 0, 0), (255, 255, 255)) for c in palette):
                self.fail(1, "1-bit pictures are black and white")

    def pixels(self):
        """RGBA tuples, rows top first."""
        return [[self.legend[ch] for ch in row] for _, row in self.rows]

    def palette(self):
        """Black first (the colour of transparent pixels), then the legend's opaque colours."""
        used = {ch for _, row in self.rows for ch in row}
        palette = [(0, 0, 0)]
        for ch in self.order:
            r, g, b, a = self.legend[ch]
            if ch in used and a == 255 and (r, g, b) not in palette:
                palette.append((r, g, b))
        if self.bits == 1 and len(palette) == 1:
            palette.append((255, 255, 255))
        return palette


def _row_bytes(values, bits):
    """Packs one row of palette indices (bits <= 8) or BGR(A) tuples, padded to 4 bytes."""
    out = bytearray()
    if bits <= 8:
        per_byte = 8 // bits
        for i in range(0, len(values), per_byte):
            byte = 0
            for j in range(per_byte):
                index = values[i + j] if i + j < len(values) else 0
                byte |= index << (8 - bits * (j + 1))
            out.append(byte)
    else:
        for v in values:
            out += bytes(v)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def dib(drawing, with_mask):
    """BITMAPINFOHEADER, palette and bits (bottom row first); with_mask adds the AND mask and
    doubles the height, as icons and cursors store it."""
    w, h, bits = drawing.width, drawing.height, drawing.bits
    pixels = drawing.pixels()
    palette = drawing.palette() if bits <= 8 else []
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):
        if bits <= 8:
            values = [0 if a == 0 else palette.index((r, g, b)) for r, g, b, a in row]
        elif bits == 24:
            values = [(0, 0, 0) if a == 0 else (b, g, r) for r, g, b, a in row]
        else:
            values = [(0, 0, 0, 0) if a == 0 else (b, g, r, a) for r, g, b, a in row]
        colour_rows.append(_row_bytes(values, bits))
        mask_rows.append(_row_bytes([1 if a == 0 else 0 for _, _, _, a in row], 1))
    colour = b"".join(colour_rows)
    mask = b"".join(mask_rows) if with_mask else b""
    palette_bytes = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    palette_bytes += bytes(4 * ((1 << bits) - len(palette))) if bits <= 8 else b""
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2 if with_mask else h, 1, bits, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + palette_bytes + colour + mask


def icon_file(drawings, cursor):
    """A .ico (type 1) or .cur (type 2) file; a cursor entry keeps its hot spot where an icon
    entry keeps planes and bit count."""
    images = [dib(d, with_mask=True) for d in drawings]
    out = struct.pack("<HHH", 0, 2 if cursor else 1, len(drawings))
    offset = 6 + 16 * len(drawings)
    for d, image in zip(drawings, images):
        colours = (1 << d.bits) if d.bits < 8 else 0
        if cursor:
            field1, field2 = d.hotspot
        else:
            field1, field2 = 1, d.bits
        out += struct.pack("<BBBBHHII", d.width % 256, d.height % 256, colours, 0, field1, field2,
                           len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def bitmap_file(drawing):
    image = dib(drawing, with_mask=False)
    palette_size = 4 * (1 << drawing.bits) if drawing.bits <= 8 else 0
    return struct.pack("<2sIHHI", b"BM", 14 + len(image), 0, 0, 14 + 40 + palette_size) + image


def _png(width, height, rgb_rows):
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview_file(drawings, scale):
    """The drawings side by side, enlarged, over a checkerboard, with a gap between them."""
    gap = scale * 2
    width = sum(d.width * scale for d in drawings) + gap * (len(drawings) + 1)
    height = max(d.height for d in drawings) * scale + gap * 2
    canvas = [[(90, 90, 110)] * width for _ in range(height)]
    left = gap
    for d in drawings:
        pixels = d.pixels()
        for y in range(d.height * scale):
            for x in range(d.width * scale):
                r, g, b, a = pixels[y // scale][x // scale]
                check = 200 if ((x // 4) + (y // 4)) % 2 else 235
                canvas[gap + y][left + x] = tuple(
                    (c * a + check * (255 - a)) // 255 for c in (r, g, b))
        if d.hotspot:
            cx = left + d.hotspot[0] * scale + scale // 2
            cy = gap + d.hotspot[1] * scale + scale // 2
            for y in range(cy - scale, cy + scale + 1):
                for x in range(cx - scale, cx + scale + 1):
                    dist = (x - cx) ** 2 + (y - cy) ** 2
                    if (scale - 1) ** 2 <= dist <= scale ** 2:
                        canvas[y][x] = (0, 200, 0)
        left += d.width * scale + gap
    return _png(width, height, canvas)


def main(argv):
    args = list(argv)
    scale = 8
    if "--scale" in args:
        i = args.index("--scale")
        scale = int(args[i + 1])
        del args[i:i + 2]
    if len(args) < 3 or args[0] not in ("cursor", "icon", "bitmap", "preview"):
        sys.stderr.write(__doc__)
        return 2
    what, out_path, paths = args[0], args[1], args[2:]
    try:
        drawings = [Drawing(p) for p in paths]
        if what in ("cursor", "bitmap") and len(drawings) != 1:
            raise DrawingError(f"{what}: exactly one drawing")
        for d in drawings:
            if what != "preview" and d.kind != what:
                raise DrawingError(f"{d.path}: is a {d.kind} drawing, not a {what}")
        if what == "cursor":
            data = icon_file(drawings, cursor=True)
        elif what == "icon":
            sizes = [(d.width, d.height, d.bits) for d in drawings]
            if len(set(sizes)) != len(sizes):
                raise DrawingError("icon: two images of the same size and depth")
            data = icon_file(drawings, cursor=False)
        elif what == "bitmap":
            data = bitmap_file(drawings[0])
        else:
            data = preview_file(drawings, scale)
    except (DrawingError, OSError) as e:
        sys.stderr.write(f"build_pictures: {e}\n")
        return 1
    with open(out_path, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
