#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the first corpus of one fuzz target: the generator's real files from
the ready program directory, and small files in the formats' worked examples.

usage: seed.py TARGET CORPUS_DIR PROGRAM_DIR
"""
import glob
import os
import struct
import sys


def le32(*values):
    return b"".join(struct.pack("<i" if v < 0 else "<I", v) for v in values)


def counted(text):
    return le32(len(text)) + text


def page_file(program):
    header = counted(b"GUMLEAF5") + le32(1280)

    def record(number, x, y, depth, flipped):
        return le32(number, x, y, depth, flipped)

    yield "empty.sav", header
    yield "one_flipped.sav", header + record(30, 100, 200, 11, 1)
    yield "x_at_int_max.sav", header + record(0, 0x7FFFFFFF, 100, 11, 0)
    yield "cut_record.sav", (header + record(0, 1, 1, 11, 0))[:30]
    yield "edges.sav", header + b"".join(
        record(n, x, y, 11 + i, i % 2)
        for i, (n, x, y) in enumerate([(0, -1024, -768), (223, 1024, 768), (27, 0, 587), (28, 843, 0)]))
    full = [record(i * 2 % 224, i % 10 * 84, i // 10 * 58, 110 - i, i % 3 == 0) for i in range(100)]
    yield "full.sav", header + b"".join(full)
    yield "one_too_many.sav", header + b"".join(full) + record(5, 10, 10, 11, 0)
    yield "bad_numbers.sav", header + record(224, 1, 1, 13, 0) + record(-1, 1, 1, 12, 0) + record(1, 1, 1, 11, 7)
    for saved in glob.glob(os.path.join(program, "save5", "*.sav")):
        yield "album_" + os.path.basename(saved), open(saved, "rb").read()


def options_file(program):
    def options(*flags, version=1280, magic=b"STKROPTN"):
        return counted(magic) + le32(version, *flags)

    yield "fresh.dta", options(1, 1, 1, 1)
    yield "all_seen.dta", options(0, 0, 0, 0)
    yield "flag_seven.dta", options(1, 7, 0, 1)
    yield "version_1281.dta", options(1, 1, 1, 1, version=1281)
    yield "cut.dta", options(0, 0, 0, 0)[:22]
    yield "empty.dta", b""
    saved = os.path.join(program, "options5.dta")
    if os.path.exists(saved):
        yield "album_options5.dta", open(saved, "rb").read()


def settings_file(program):
    yield "school.conf", b"# every computer of the school\nwindowed\nnoquit\n\nnoprint\n"
    yield "crlf.conf", b"nosound\r\n  nomusic\t\r\n#sound\r\n"
    yield "unknown.conf", b"windowed\nloud\n"
    yield "command_line", b"--windowed\0--nomusic\0--quit"
    yield "help", b"--noprint\0--help"
    yield "version", b"--version"
    yield "not_an_option", b"windowed\0--fullscreen"


def settings_limits(program):
    def repeated(times, chunk):
        return bytes([times & 0xFF, times >> 8]) + chunk

    yield "long_line", repeated(2000, b"x")
    yield "many_comments", repeated(1500, b"# a comment of a school\n")
    yield "just_under", repeated(2729, b"noprint\nwindowed\n# two\n")
    yield "escapes", repeated(3, b"\x1b[2J\0\xc2\x9b\n")


def data_image(width, height, bits, table_entries=0, pixels=None):
    stride = (width * bits + 31) // 32 * 4
    offset = 54 + 4 * table_entries
    body = pixels if pixels is not None else bytes((i * 37) & 0xFF for i in range(stride * height))
    table = b"".join(struct.pack("<BBBB", i * 3 & 0xFF, 255 - i & 0xFF, i & 0xFF, 0) for i in range(table_entries))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 0, 0, 0, 0)
    return b"G5" + le32(offset + len(body), 0, offset) + info + table + body


def real_pictures(program, prefixes, limit):
    for prefix in prefixes:
        for path in sorted(glob.glob(os.path.join(program, "data5", prefix + "*.dat"))):
            if os.path.getsize(path) <= limit:
                yield os.path.basename(path), open(path, "rb").read()


def memory_dib(program):
    yield from real_pictures(program, ["s01", "s08", "m"], 65536)
    yield "one_pixel.dat", data_image(1, 1, 24)
    yield "three_wide.dat", data_image(3, 2, 24)
    yield "magenta.dat", data_image(2, 2, 24, pixels=b"\xff\x00\xff" * 2 + b"\0\0" + b"\xff\x00\xff" * 2 + b"\0\0")


def dib_section(program):
    yield from real_pictures(program, ["b01", "b02"], 65536)
    for bits, entries in [(1, 2), (4, 16), (8, 256), (16, 0), (24, 0), (32, 0)]:
        yield "depth_%d.dat" % bits, data_image(13, 7, bits, entries)


def dialog_template(program):
    def utf16(text):
        return text.encode("utf-16-le") + b"\0\0"

    def help_dialog(bx, by):
        h, v = (lambda n: n * 8 // bx), (lambda n: n * 16 // by)
        head = le32(0x80000000, 0) + struct.pack("<HhhHH", 1, 0, 0, h(180), v(180)) + b"\0\0" * 3
        head += b"\0" * (-len(head) % 4)
        item = le32(0x5000000B, 0) + struct.pack("<HHHHH", h(57), v(148), h(64), v(25), 1)
        return head + item + utf16("BUTTON") + utf16("&OK") + b"\0\0"

    for bx, by in [(8, 16), (6, 13), (10, 20)]:
        yield "units_%dx%d.bin" % (bx, by), struct.pack("<HH", bx, by) + help_dialog(bx, by)
    with_font = le32(0x80000040, 0) + struct.pack("<HhhHH", 0, 0, 0, 10, 10) + b"\0\0" * 3
    yield "with_font.bin", struct.pack("<HH", 8, 16) + with_font + struct.pack("<H", 9) + utf16("Sans")


def instance_request(program):
    magic = 0x47355752
    # The fuzz target's first window and its child, the first two window slots.
    main, child = 2 << 27 | 1 << 16 | 0, 2 << 27 | 1 << 16 | 1
    for name, operation, window, argument in [("is_iconic", 1, main, 0), ("restore", 2, main, 9),
                                              ("minimise", 2, main, 6), ("foreground", 3, main, 0),
                                              ("enable", 4, main, 1), ("child_hide", 2, child, 0),
                                              ("no_window", 1, 0, 0)]:
        yield name + ".req", le32(magic, operation, window, argument)
    yield "short.req", le32(magic, 1)


def midi_file(program):
    song = os.path.join(program, "Gumleaf5.mid")
    if os.path.exists(song):
        yield "Gumleaf5.mid", open(song, "rb").read()
    for path in sorted(glob.glob("/usr/share/games/openttd/baseset/openmsx/*.mid"))[:8]:
        yield os.path.basename(path), open(path, "rb").read()
    yield "minimal.mid", b"MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\4\0\xff\x2f\0"
    yield "riff.mid", b"RIFF\0\0\0\0RMIDdata\0\0\0\0" + b"MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\4\0\xff\x2f\0"
    track = b"\x80\x80\x80\x81\x00\x90\x3c\x40\x60\x3e\x40\x00\xff\x2f\x00"
    yield "five_byte_delta.mid", b"MThd\0\0\0\6\0\1\0\1\0\x60MTrk" + struct.pack(">I", len(track)) + track


def main():
    target, corpus, program = sys.argv[1:4]
    seeds = globals()[target]
    os.makedirs(corpus, exist_ok=True)
    for name, data in seeds(program):
        with open(os.path.join(corpus, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
