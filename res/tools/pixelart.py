#!/usr/bin/env python3
"""Turn Pixtape's pixel-art text files into Windows .ico and .bmp files.

An art file holds one or more images. Each starts with a line
``image WIDTH HEIGHT`` followed by HEIGHT rows of WIDTH characters, one
character per pixel, top row first. Lines starting with '#' and blank lines
are ignored. The characters are the keys of the legend file: each legend line
is a character and a colour name of the standard 16-colour palette, or
'transparent'.

  --ico OUT  every image becomes one 16-colour image of an icon; transparent
             pixels are black in the colour bits and set in the AND mask.
  --bmp OUT  the images, all of one height, are placed side by side in one
             16-colour bitmap; transparent pixels become light grey, the
             toolbar's button face.
  --png OUT  a preview for review: the images side by side, enlarged by
             --scale, with transparent pixels shown as a chequer.

Only the Python 3 standard library is used, so the build needs nothing else.
"""

import argparse
import struct
import sys
import zlib

# The standard 16-colour palette, in the order the bitmap's colour table uses.
PALETTE = [
    ("black", 0x000000),
    ("dark-red", 0x800000),
    ("dark-green", 0x008000),
    ("olive", 0x808000),
    ("dark-blue", 0x000080),
    ("purple", 0x800080),
    ("teal", 0x008080),
    ("light-grey", 0xC0C0C0),
    ("dark-grey", 0x808080),
    ("red", 0xFF0000),
    ("green", 0x00FF00),
    ("yellow", 0xFFFF00),
    ("blue", 0x0000FF),
    ("magenta", 0xFF00FF),
    ("cyan", 0x00FFFF),
    ("white", 0xFFFFFF),
]
PALETTE_INDEX = {name: index for index, (name, _) in enumerate(PALETTE)}
TRANSPARENT = -1
LIGHT_GREY = PALETTE_INDEX["light-grey"]


class ArtError(Exception):
    pass


def read_legend(path):
    legend = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            fields = text.split()
            if len(fields) != 2 or len(fields[0]) != 1:
                raise ArtError(f"{path}:{number}: expected a character and a colour name")
            char, name = fields
            if name == "transparent":
                legend[char] = TRANSPARENT
            elif name in PALETTE_INDEX:
                legend[char] = PALETTE_INDEX[name]
            else:
                raise ArtError(f"{path}:{number}: unknown colour '{name}'")
            if char == "#":
                raise ArtError(f"{path}:{number}: '#' starts a comment and cannot be a pixel")
    return legend


class Image:
    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # rows, top first; palette indices or TRANSPARENT


def read_art(path, legend):
    images = []
    header = None
    rows = []

    def finish():
        if header is None:
            return
        width, height, where = header
        if len(rows) != height:
            raise ArtError(f"{where}: image has {len(rows)} rows, expected {height}")
        images.append(Image(width, height, list(rows)))

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            fields = text.split()
            if fields[0] == "image":
                finish()
                if len(fields) != 3 or not fields[1].isdigit() or not fields[2].isdigit():
                    raise ArtError(f"{path}:{number}: expected 'image WIDTH HEIGHT'")
                width, height = int(fields[1]), int(fields[2])
                if not 1 <= width <= 256 or not 1 <= height <= 256:
                    raise ArtError(f"{path}:{number}: image size out of range")
                header = (width, height, f"{path}:{number}")
                rows = []
                continue
            if header is None:
                raise ArtError(f"{path}:{number}: pixels before the first 'image' line")
            width, height, _ = header
            if len(text) != width:
                raise ArtError(f"{path}:{number}: row has {len(text)} pixels, expected {width}")
            if len(rows) == height:
                raise ArtError(f"{path}:{number}: more than {height} rows")
            row = []
            for column, char in enumerate(text):
                if char not in legend:
                    raise ArtError(f"{path}:{number}:{column + 1}: '{char}' is not in the legend")
                row.append(legend[char])
            rows.append(row)
    finish()
    if not images:
        raise ArtError(f"{path}: no image")
    return images


def colour_table():
    # RGBQUAD: blue, green, red, reserved
    return b"".join(struct.pack("<BBBB", rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16, 0)
                    for _, rgb in PALETTE)


def info_header(width, height, image_size):
    # BITMAPINFOHEADER of a 4-bit, uncompressed image with the full colour table
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 16)


def nibble_rows(image, transparent_index):
    """4-bit colour rows, bottom row first, each padded to a 4-byte boundary."""
    stride = (image.width * 4 + 31) // 32 * 4
    out = bytearray()
    for row in reversed(image.pixels):
        indices = [transparent_index if p == TRANSPARENT else p for p in row]
        if len(indices) % 2:
            indices.append(0)
        line = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
        out += line.ljust(stride, b"\0")
    return bytes(out)


def mask_rows(image):
    """1-bit AND mask, bottom row first: a set bit lets the background through."""
    stride = (image.width + 31) // 32 * 4
    out = bytearray()
    for row in reversed(image.pixels):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p == TRANSPARENT:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def make_ico(images):
    for image in images:
        if image.width != image.height:
            raise ArtError(f"icon image {image.width}x{image.height} is not square")
    blobs = []
    for image in images:
        xor = nibble_rows(image, PALETTE_INDEX["black"])
        mask = mask_rows(image)
        # An icon image's header counts the colour and mask rows together.
        blobs.append(info_header(image.width, image.height * 2, len(xor) + len(mask))
                     + colour_table() + xor + mask)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for image, blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", image.width % 256, image.height % 256, 16, 0,
                           1, 4, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def side_by_side(images, transparent_index):
    height = images[0].height
    for image in images:
        if image.height != height:
            raise ArtError("bitmap images must all have the same height")
    rows = []
    for y in range(height):
        row = []
        for image in images:
            row += [transparent_index if p == TRANSPARENT else p for p in image.pixels[y]]
        rows.append(row)
    return Image(len(rows[0]), height, rows)


def make_bmp(images):
    strip = side_by_side(images, LIGHT_GREY)
    bits = nibble_rows(strip, LIGHT_GREY)
    offset = 14 + 40 + 16 * 4
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return file_header + info_header(strip.width, strip.height, len(bits)) + colour_table() + bits


def make_png(images, scale):
    gap = 2
    height = max(image.height for image in images) * scale
    width = sum(image.width * scale for image in images) + gap * scale * (len(images) - 1)
    rgb = [[None] * width for _ in range(height)]
    left = 0
    for image in images:
        for y, row in enumerate(image.pixels):
            for x, p in enumerate(row):
                if p == TRANSPARENT:
                    continue
                colour = PALETTE[p][1]
                for dy in range(scale):
                    line = rgb[y * scale + dy]
                    for dx in range(scale):
                        line[left + x * scale + dx] = colour
        left += (image.width + gap) * scale
    raw = bytearray()
    cell = max(scale // 2, 1)
    for y, line in enumerate(rgb):
        raw.append(0)
        for x, colour in enumerate(line):
            if colour is None:
                colour = 0xFFFFFF if ((x // cell) + (y // cell)) % 2 else 0xD8D8D8
            raw += bytes((colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("art", help="pixel-art text file")
    parser.add_argument("--legend", required=True, help="legend file: character and colour name")
    parser.add_argument("--ico", help="write a 16-colour icon")
    parser.add_argument("--bmp", help="write a 16-colour bitmap of the images side by side")
    parser.add_argument("--png", help="write an enlarged preview")
    parser.add_argument("--scale", type=int, default=8, help="preview enlargement (default 8)")
    args = parser.parse_args(argv)
    if not (args.ico or args.bmp or args.png):
        parser.error("nothing to write: give --ico, --bmp or --png")
    if args.scale < 1:
        parser.error("--scale must be at least 1")
    try:
        images = read_art(args.art, read_legend(args.legend))
        if args.ico:
            write(args.ico, make_ico(images))
        if args.bmp:
            write(args.bmp, make_bmp(images))
        if args.png:
            write(args.png, make_png(images, args.scale))
    except (ArtError, OSError) as error:
        print(f"pixelart: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
