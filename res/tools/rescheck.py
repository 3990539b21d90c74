#!/usr/bin/env python3
"""Check a compiled Pixtape resource file (.res, as written by rc.exe or by
windres -O res) for the layouts that the program and the toolbar rely on.

  rescheck.py Pxtape.res            check, print one line per failure
  rescheck.py --list Pxtape.res     also list every resource

The checks cover what a resource compiler can silently get wrong: the toolbar
resource's 22-byte word layout, the bitmap format, which languages hold which
dialog, the dialog styles, template order of the controls, and the strings.
"""

import struct
import sys

ENGLISH, JAPANESE, NEUTRAL = 0x0409, 0x0411, 0x0000
RT_ICON, RT_BITMAP, RT_MENU, RT_DIALOG, RT_STRING, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 2, 4, 5, 6, 14, 16, 24
RT_TOOLBAR = 241

TYPE_NAMES = {RT_ICON: "ICON", RT_BITMAP: "BITMAP", RT_MENU: "MENU", RT_DIALOG: "DIALOG", RT_STRING: "STRING",
              RT_GROUP_ICON: "GROUP_ICON", RT_VERSION: "VERSION", RT_MANIFEST: "MANIFEST",
              RT_TOOLBAR: "TOOLBAR"}


def read_name(data, pos):
    """A resource type or name: 0xFFFF and an ordinal, or a NUL-ended UTF-16 text."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        (ordinal,) = struct.unpack_from("<H", data, pos + 2)
        return ordinal, pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def read_res(path):
    with open(path, "rb") as f:
        data = f.read()
    resources = {}
    pos = 0
    while pos + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, pos)
        rtype, p = read_name(data, pos + 8)
        name, p = read_name(data, p)
        p = (p + 3) & ~3
        _, _, language, _, _ = struct.unpack_from("<IHHII", data, p)
        body = data[pos + header_size:pos + header_size + data_size]
        if data_size or rtype != 0:
            resources[(rtype, name, language)] = body
        pos = (pos + header_size + data_size + 3) & ~3
    return resources


def read_text(body, pos):
    end = pos
    while struct.unpack_from("<H", body, end)[0] != 0:
        end += 2
    return body[pos:end].decode("utf-16-le"), end + 2


def read_sz_or_ord(body, pos):
    (first,) = struct.unpack_from("<H", body, pos)
    if first == 0xFFFF:
        return struct.unpack_from("<H", body, pos + 2)[0], pos + 4
    if first == 0:
        return "", pos + 2
    return read_text(body, pos)


class Dialog:
    pass


def parse_dialog(body):
    d = Dialog()
    d.extended = body[:4] == b"\x01\x00\xff\xff"
    if d.extended:
        _, _, _, d.exstyle, d.style, count, x, y, cx, cy = struct.unpack_from("<HHIIIHhhhh", body, 0)
        pos = 26
    else:
        d.style, d.exstyle, count, x, y, cx, cy = struct.unpack_from("<IIHhhhh", body, 0)
        pos = 18
    d.rect = (x, y, cx, cy)
    d.menu, pos = read_sz_or_ord(body, pos)
    d.window_class, pos = read_sz_or_ord(body, pos)
    d.caption, pos = read_text(body, pos)
    d.font = None
    if d.style & 0x40:  # DS_SETFONT
        (points,) = struct.unpack_from("<H", body, pos)
        pos += 2
        if d.extended:
            pos += 4  # weight, italic, charset
        face, pos = read_text(body, pos)
        d.font = (points, face)
    d.controls = []
    for _ in range(count):
        pos = (pos + 3) & ~3
        if d.extended:
            _, exstyle, style, x, y, cx, cy, cid = struct.unpack_from("<IIIhhhhI", body, pos)
            pos += 24
        else:
            style, exstyle, x, y, cx, cy, cid = struct.unpack_from("<IIhhhhH", body, pos)
            pos += 18
        cls, pos = read_sz_or_ord(body, pos)
        text, pos = read_sz_or_ord(body, pos)
        (extra,) = struct.unpack_from("<H", body, pos)
        pos += 2 + extra
        cid = cid - 0x10000 if cid >= 0x8000 and not d.extended else cid
        cid = cid - 0x100000000 if cid >= 0x80000000 else cid
        d.controls.append((cid, cls, text, style, exstyle, (x, y, cx, cy)))
    return d


def parse_menu(body):
    """A MENU template: its popups and items as (flags, id, text), nested in lists."""
    MF_POPUP, MF_END = 0x10, 0x80
    version, header = struct.unpack_from("<HH", body, 0)
    pos = 4 + header

    def items(pos):
        found = []
        while pos < len(body):
            (flags,) = struct.unpack_from("<H", body, pos)
            pos += 2
            if flags & MF_POPUP:
                text, pos = read_text(body, pos)
                children, pos = items(pos)
                found.append((flags & ~MF_END, None, text, children))
            else:
                (cid,) = struct.unpack_from("<H", body, pos)
                text, pos = read_text(body, pos + 2)
                found.append((flags & ~MF_END, cid, text, None))
            if flags & MF_END:
                break
        return found, pos

    return version, items(pos)[0]


def parse_strings(resources, language):
    strings = {}
    for (rtype, name, lang), body in resources.items():
        if rtype != RT_STRING or lang != language:
            continue
        pos = 0
        for i in range(16):
            (length,) = struct.unpack_from("<H", body, pos)
            pos += 2
            if length:
                strings[(name - 1) * 16 + i] = body[pos:pos + 2 * length].decode("utf-16-le")
            pos += 2 * length
    return strings


class Checker:
    def __init__(self, resources):
        self.resources = resources
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def languages(self, rtype, name):
        return sorted(lang for (t, n, lang) in self.resources if t == rtype and n == name)

    def toolbar(self):
        self.expect(self.languages(RT_TOOLBAR, 141) == [JAPANESE], "toolbar 141: expected once, under 1041")
        body = self.resources.get((RT_TOOLBAR, 141, JAPANESE), b"")
        words = list(struct.unpack(f"<{len(body) // 2}H", body))
        expected = [1, 16, 15, 8, 32771, 32772, 32773, 32782, 32790, 0, 32774, 32775]
        self.expect(len(body) == 24 and words == expected,
                    f"toolbar 141: {len(body)} bytes {words}, expected 24 bytes {expected}")

    def bitmap(self):
        self.expect(self.languages(RT_BITMAP, 141) == [JAPANESE], "bitmap 141: expected once, under 1041")
        body = self.resources.get((RT_BITMAP, 141, JAPANESE), b"")
        if not self.expect(len(body) >= 40, "bitmap 141: missing"):
            return
        size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", body, 0)
        self.expect((size, width, height, planes, bits, compression) == (40, 112, 15, 1, 4, 0),
                    f"bitmap 141: {width}x{height} {bits} bpp compression {compression}")
        palette = [struct.unpack_from("<BBB", body, 40 + 4 * i) for i in range(16)]
        standard = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
                    (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
                    (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
        self.expect(palette == standard, "bitmap 141: colour table is not the standard 16 colours")
        # Every image's bottom-left pixel (the first of the bottom-up rows) is background.
        rows = body[40 + 64:]
        for image in range(7):
            self.expect(rows[image * 8] >> 4 == 7, f"bitmap 141: image {image} has no light-grey background")

    def icons(self):
        for name, sizes in ((128, [32, 16, 48]), (131, [32]), (132, [32])):
            self.expect(self.languages(RT_GROUP_ICON, name) == [NEUTRAL],
                        f"icon {name}: expected once, language-neutral")
            body = self.resources.get((RT_GROUP_ICON, name, NEUTRAL), b"\0" * 6)
            _, _, count = struct.unpack_from("<HHH", body, 0)
            entries = [struct.unpack_from("<BBBBHHIH", body, 6 + 14 * i) for i in range(count)]
            self.expect([e[0] for e in entries] == sizes,
                        f"icon {name}: images {[e[0] for e in entries]}, expected {sizes}")
            for e in entries:
                self.expect(e[2] == 16 and e[5] == 4, f"icon {name}: image {e[0]} is not 16 colours")
                self.expect((RT_ICON, e[7], NEUTRAL) in self.resources, f"icon {name}: image {e[7]} missing")

    def dialog(self, name, languages, extended, style, exstyle, rect, fonts, controls, bits=()):
        self.expect(self.languages(RT_DIALOG, name) == sorted(languages),
                    f"dialog {name}: languages {self.languages(RT_DIALOG, name)}, expected {languages}")
        for language in languages:
            body = self.resources.get((RT_DIALOG, name, language))
            if body is None:
                continue
            d = parse_dialog(body)
            where = f"dialog {name}/{language:04x}"
            self.expect(d.extended == extended, f"{where}: extended template {d.extended}")
            self.expect(d.style == style, f"{where}: style {d.style:#010x}, expected {style:#010x}")
            self.expect(d.exstyle == exstyle, f"{where}: extended style {d.exstyle:#x}, expected {exstyle:#x}")
            self.expect(d.rect == rect, f"{where}: rectangle {d.rect}, expected {rect}")
            self.expect(d.font == fonts[language], f"{where}: font {d.font}, expected {fonts[language]}")
            ids = [c[0] for c in d.controls]
            self.expect(ids == controls, f"{where}: controls {ids}, expected {controls}")
            for cid, cls, text, cstyle, _, _ in d.controls:
                self.expect(cstyle & 0x40000000, f"{where}: control {cid} is not a child")
            # (template position, style bits that must be set, bits that must be clear)
            for index, required, forbidden in bits:
                if index < len(d.controls):
                    cstyle = d.controls[index][3]
                    self.expect(cstyle & required == required and not cstyle & forbidden,
                                f"{where}: control at {index} has style {cstyle:#010x}")

    def dialogs(self):
        english, japanese = (9, "MS Sans Serif"), (9, "ＭＳ Ｐゴシック")
        both = {ENGLISH: english, JAPANESE: japanese}
        WS_VISIBLE, WS_GROUP, WS_TABSTOP = 0x10000000, 0x00020000, 0x00010000
        SS_ICON, SS_BLACKFRAME, SS_NOPREFIX, SS_SUNKEN = 0x3, 0x7, 0x80, 0x1000
        BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_ICON, BS_BITMAP = 0x1, 0x3, 0x40, 0x80
        ES_READONLY = 0x800
        # Compilers differ in the default styles they keep when a style is given.
        self.dialog(100, [ENGLISH, JAPANESE], False, 0x80C800C0, 0, (0, 0, 235, 55), both, [-1, -1, -1, 1],
                    [(0, SS_ICON, 0), (1, SS_NOPREFIX | WS_GROUP, 0), (2, WS_GROUP, 0),
                     (3, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0)])
        self.dialog(102, [ENGLISH, JAPANESE], True, 0x90CA00C0 | 0x200, 0x40200, (0, 0, 173, 112), both,
                    [1000, 1, 1002, 1003, 1004, 1008, 1009, 1010, 1019, 1020, 1012, 1013, 1014,
                     -1, -1, -1, -1, -1, -1, 1025],
                    [(0, BS_ICON | WS_TABSTOP, 0), (1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0)]
                    + [(i, ES_READONLY | WS_TABSTOP, 0) for i in range(2, 8)]
                    + [(8, WS_TABSTOP, ES_READONLY), (19, SS_BLACKFRAME, WS_VISIBLE)])
        self.dialog(129, [JAPANESE], False, 0x90C800C0, 0, (0, 0, 131, 125), {JAPANESE: japanese}, [])
        # The edge tolerance, the label check box, the all-monitors check box, the
        # colour-information check box, then the hot key with its label and the
        # notification-area check box come last, below the other controls, and last in
        # the tab order.
        self.dialog(143, [ENGLISH, JAPANESE], False, 0x80C800C0, 0, (0, 0, 159, 258), both,
                    [1, 2, 1026, 1027, 1028, 1032, 1033, 1029, 1034, 1030,
                     -1, -1, -1, -1, -1, -1, -1, -1, 1031, 1040, -1, 1035, 1041, 1042, -1, 1043, 1044],
                    [(0, BS_DEFPUSHBUTTON, 0), (5, BS_BITMAP | WS_TABSTOP, 0),
                     (6, BS_AUTOCHECKBOX | WS_TABSTOP, 0), (8, BS_BITMAP | WS_TABSTOP, 0),
                     (18, SS_SUNKEN, 0), (21, BS_AUTOCHECKBOX | WS_TABSTOP, 0),
                     (22, BS_AUTOCHECKBOX | WS_TABSTOP, 0), (23, BS_AUTOCHECKBOX | WS_TABSTOP, 0),
                     (25, WS_TABSTOP | WS_GROUP, 0), (26, BS_AUTOCHECKBOX | WS_TABSTOP, 0)])
        for language in (ENGLISH, JAPANESE):
            body = self.resources.get((RT_DIALOG, 143, language))
            if body is not None:
                hot_key = parse_dialog(body).controls[25]
                # Class names are matched without regard to case; windres writes capitals.
                self.expect(str(hot_key[1]).lower() == "msctls_hotkey32",
                            f"dialog 143/{language:04x}: control 1043 is a {hot_key[1]!r}, not a hot-key control")

    def menus(self):
        """The notification icon's menu: one popup of Measure, Show, Setup, a separator, Exit."""
        self.expect(self.languages(RT_MENU, 150) == [ENGLISH, JAPANESE],
                    f"menu 150: languages {self.languages(RT_MENU, 150)}, expected both")
        for language in (ENGLISH, JAPANESE):
            body = self.resources.get((RT_MENU, 150, language))
            if body is None:
                continue
            version, popups = parse_menu(body)
            where = f"menu 150/{language:04x}"
            if not self.expect(version == 0 and len(popups) == 1 and popups[0][3] is not None,
                               f"{where}: not a single popup"):
                continue
            ids = [item[1] for item in popups[0][3]]
            self.expect(ids == [32800, 32801, 32802, 0, 32803], f"{where}: items {ids}")
            self.expect(all(item[2] for item in popups[0][3] if item[1]), f"{where}: an item without a text")

    def strings(self):
        ids = [101, 102, 110, 111] + list(range(120, 125)) + [130, 131] + list(range(140, 144)) + list(range(32771, 32783)) + [32790, 32791]
        for language in (ENGLISH, JAPANESE):
            strings = parse_strings(self.resources, language)
            self.expect(sorted(strings) == ids, f"strings/{language:04x}: ids {sorted(strings)}, expected {ids}")
        self.expect(parse_strings(self.resources, ENGLISH).get(32779, "").count('"') == 2,
                    "string 32779: the quotation marks around shadow are missing")
        for language in (ENGLISH, JAPANESE):
            strings = parse_strings(self.resources, language)
            self.expect(strings.get(130, "").startswith("%1 "), f"string 130/{language:04x}: does not name the key first")
            self.expect(strings.get(131) == "Pixtape", f"string 131/{language:04x}: the tooltip is not Pixtape")

    def others(self):
        self.expect((RT_MANIFEST, 1, NEUTRAL) in self.resources, "manifest 1: missing or not language-neutral")
        manifest = self.resources.get((RT_MANIFEST, 1, NEUTRAL), b"").decode("utf-8", "replace")
        for needle in ("Microsoft.Windows.Common-Controls", "PerMonitorV2, PerMonitor", "true/pm",
                       '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>',
                       # Windows 10 and 11, 8.1, 8 and 7: the program starts on each.
                       "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                       "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"):
            self.expect(needle in manifest, f"manifest 1: '{needle}' missing")
        versions = [k for k in self.resources if k[0] == RT_VERSION]
        self.expect(len(versions) == 1, f"version: {len(versions)} resources, expected 1")
        for key in versions:
            body = self.resources[key]
            text = body.decode("utf-16-le", "replace")
            for needle in ("041104b0", "Pxtape.EXE", "3, 0, 1, 0"):
                self.expect(needle in text, f"version: '{needle}' missing")
            (signature,) = struct.unpack_from("<I", body, 40)
            file_ms, file_ls = struct.unpack_from("<II", body, 48)
            self.expect(signature == 0xFEEF04BD and (file_ms, file_ls) == (0x30000, 0x10000),
                        "version: FILEVERSION is not 3,0,1,0")

    def run(self):
        self.toolbar()
        self.bitmap()
        self.icons()
        self.dialogs()
        self.menus()
        self.strings()
        self.others()
        return self.failures


def main(argv):
    listing = "--list" in argv
    paths = [a for a in argv if a != "--list"]
    if len(paths) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    resources = read_res(paths[0])
    if listing:
        for (rtype, name, language), body in sorted(resources.items(), key=lambda kv: str(kv[0])):
            print(f"{TYPE_NAMES.get(rtype, rtype)!s:>10} {name!s:>6} {language:04x} {len(body):6} bytes")
    failures = Checker(resources).run()
    for failure in failures:
        print(f"rescheck: {failure}")
    if not failures:
        print(f"rescheck: {len(resources)} resources, all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
