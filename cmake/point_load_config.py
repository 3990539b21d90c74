#!/usr/bin/env python3
"""Points a PE image's load-configuration directory at its .ldcfg section.

GNU ld (2.40 here) leaves the directory empty even when the image defines
_load_config_used, so the loader would never read the DependentLoadFlags that
framework/entry.cpp puts there. The section holds that one record, whose first
DWORD is its size. An image whose directory is already set is left as it is; the
header's checksum, where the linker wrote one, is computed again.

Usage: point_load_config.py IMAGE
"""

import array
import struct
import sys

SECTION = b".ldcfg"
LOAD_CONFIG = 10
# The smallest record that reaches DependentLoadFlags (offset 0x4E, two bytes).
SMALLEST = 0x50


def checksum(data, field):
    """The PE checksum: 16-bit words added with end-around carry, the checksum field
    taken as zero, plus the length of the file."""
    words = array.array("H", bytes(data) + b"\0" * (len(data) % 2))
    words[field // 2] = words[field // 2 + 1] = 0
    total = 0
    for word in words:
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def point(path):
    with open(path, "r+b") as image:
        data = bytearray(image.read())
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe : pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a PE32+ image")
        count = struct.unpack_from("<I", data, optional + 108)[0]
        if count <= LOAD_CONFIG:
            raise ValueError("no load-configuration directory entry")
        entry = optional + 112 + 8 * LOAD_CONFIG
        if struct.unpack_from("<II", data, entry) != (0, 0):
            return "already set"
        table = optional + optional_size
        for i in range(sections):
            header = table + 40 * i
            name = bytes(data[header : header + 8]).rstrip(b"\0")
            if name != SECTION:
                continue
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, header + 8)
            size = struct.unpack_from("<I", data, raw_offset)[0]
            if not SMALLEST <= size <= min(virtual_size, raw_size):
                raise ValueError(f"the {SECTION.decode()} record's size {size} does not fit")
            struct.pack_into("<II", data, entry, rva, size)
            field = optional + 64
            if struct.unpack_from("<I", data, field)[0] != 0:
                struct.pack_into("<I", data, field, checksum(data, field))
            image.seek(0)
            image.write(data)
            return f"set to {rva:#x}, {size} bytes"
        raise ValueError(f"no {SECTION.decode()} section")


if __name__ == "__main__":
    try:
        point(sys.argv[1])
    except (OSError, ValueError, struct.error) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
