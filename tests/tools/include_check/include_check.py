#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keeps the layer's face sealed.

The program's folders include the standard library, their own headers and
platform/win32.h with the layer's headers it reaches; those include only the
standard library and each other. Anything else (an inner header of the layer,
SDL, FluidSynth, ALSA, CUPS, cairo, a POSIX header) is reported.

Usage: include_check.py SOURCE_ROOT   (exit status 1 when something is reported)
"""
import pathlib
import re
import sys

PROGRAM_FOLDERS = ("app", "screens", "pages", "graphics", "music", "settings")
FACE = "platform/win32.h"

# C++20 and C++23 library headers, and the C library in its <cxxx> form.
STANDARD_HEADERS = frozenset("""
    algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem format forward_list
    fstream functional future generator initializer_list iomanip ios iosfwd iostream istream iterator
    latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional
    ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
    source_location span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf
    string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def includes_of(path):
    """(line number, delimiter, name) of every #include in the file."""
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def face_headers(root):
    """platform/win32.h and the layer's headers it reaches, as paths from the root."""
    face, waiting = set(), [FACE]
    while waiting:
        header = waiting.pop()
        if header in face or not (root / header).is_file():
            continue
        face.add(header)
        waiting += [name for _, delimiter, name in includes_of(root / header)
                    if delimiter == '"' and name.startswith("platform/")]
    return face


def refusal(root, delimiter, name, face, program_headers_allowed):
    """Why an include is refused, or None when it is allowed."""
    if delimiter == "<":
        return None if name in STANDARD_HEADERS else "is not a standard library header"
    if name in face:
        return None
    if name.startswith("platform/"):
        return f"is inside the layer: include {FACE}"
    if name.split("/")[0] in PROGRAM_FOLDERS and (root / name).is_file():
        return None if program_headers_allowed else "is the program's: the layer must not reach it"
    return "is no header of the program's folders"


def violations(root):
    """Every refused include under root, as "file:line: text"."""
    root = pathlib.Path(root)
    face = face_headers(root)
    checked = [(root / header, False) for header in sorted(face)]
    for folder in PROGRAM_FOLDERS:
        checked += [(path, True) for path in sorted((root / folder).rglob("*")) if path.suffix in (".h", ".cpp")]
    found = []
    for path, program_headers_allowed in checked:
        for number, delimiter, name in includes_of(path):
            reason = refusal(root, delimiter, name, face, program_headers_allowed)
            if reason:
                shown = f"<{name}>" if delimiter == "<" else f'"{name}"'
                found.append(f"{path.relative_to(root)}:{number}: {shown} {reason}")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
