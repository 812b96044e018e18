#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The STRINGTABLEs of the .rc files, for translators and for the build.

  string_table.py pot OUTPUT [RC|DESKTOP|METAINFO...]
      writes the gettext template (of TEMPLATE_SOURCES when no source is
      named): one entry per text of a string table, the id's name as its
      context, the comment above it as the translators' note; the
      translatable keys of desktop entries (.desktop files) and the texts of
      AppStream metadata (.metainfo.xml.in), without context, as
      msgfmt --desktop and --xml look them up.
  string_table.py source OUTPUT (--register | --function NAME HEADER) RC... [LANG=MO...]
      writes a C++ source with the neutral table and one table per compiled
      catalogue (msgfmt's .mo); --register adds them to the program's tables
      from a static initialiser, --function NAME HEADER defines
      std::span<const platform::StringTable> NAME() (a qualified name), which HEADER
      (a path from the source root) declares.
"""
import gettext
import os
import re
import subprocess
import sys

DEFINE = re.compile(r'^\s*#define\s+(\w+)\s+(\d+)\s*$')
INCLUDE = re.compile(r'^\s*#include\s+"([^"]+)"')
ENTRY = re.compile(r'^\s*(\w+)\s+"((?:[^"\\]|\\.)*)"\s*$')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\'}


def fail(path, number, message):
    sys.exit(f'{path}:{number}: {message}')


def unescape(text, path, number):
    out, i = [], 0
    while i < len(text):
        if text[i] == '\\':
            if text[i + 1] not in ESCAPES:
                fail(path, number, f'unknown escape \\{text[i + 1]}')
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def read_rc(path, root):
    """[(name, id, text, note)] of the STRINGTABLE of one .rc file."""
    ids, entries, note, inside = {}, [], [], False
    with open(path, encoding='utf-8') as rc:
        lines = rc.read().splitlines()
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if m := INCLUDE.match(line):
            with open(os.path.join(root, m.group(1)), encoding='utf-8') as header:
                for h in header:
                    if d := DEFINE.match(h):
                        ids[d.group(1)] = int(d.group(2))
        elif stripped == 'BEGIN':
            inside, note = True, []
        elif stripped == 'END':
            inside = False
        elif inside and stripped.startswith('//'):
            note.append(stripped[2:].strip())
        elif inside and stripped:
            m = ENTRY.match(line)
            if not m:
                fail(path, number, 'expected IDS_NAME "text"')
            if m.group(1) not in ids:
                fail(path, number, f'{m.group(1)} has no #define')
            entries.append((m.group(1), ids[m.group(1)], unescape(m.group(2), path, number), ' '.join(note)))
            note = []
    seen = {}
    for name, value, _, _ in entries:
        if value in seen:
            sys.exit(f'{path}: {name} and {seen[value]} share the id {value}')
        seen[value] = name
    return entries


def po_string(text):
    """The text as a PO string; one of several lines as gettext writes it,
    a quoted line for each, so that no line of the catalogues grows long."""
    def quoted(piece):
        escaped = piece.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
        return f'"{escaped}"'
    if '\n' not in text.rstrip('\n'):
        return quoted(text)
    return '""\n' + '\n'.join(quoted(line) for line in text.splitlines(keepends=True))


DESKTOP_KEYS = ('Name', 'GenericName', 'Comment', 'Keywords')


def read_desktop(path):
    """[(key, text)] of the translatable keys of a desktop entry."""
    entries = []
    with open(path, encoding='utf-8') as desktop:
        for line in desktop:
            key, _, value = line.rstrip('\n').partition('=')
            if key in DESKTOP_KEYS:
                entries.append((key, value))
    return entries


# The sources of the template, from the source root: the string tables, the
# desktop entry and the AppStream metadata.
TEMPLATE_SOURCES = ('resources/strings.rc', 'platform/resources/layer_strings.rc', 'launcher/strings.rc',
                    'tools/makedata/picture_texts.rc', 'desktop/org.gumleaf.Gumleaf5.desktop',
                    'desktop/org.gumleaf.Gumleaf5.metainfo.xml.in')


def read_metainfo(path):
    """[text] of an AppStream template as msgfmt --xml looks them up: xgettext
    with the metainfo rules AppStream gives gettext."""
    made = subprocess.run(['xgettext', '--omit-header', '--no-wrap', '--no-location', '-o', '-', path],
                          check=True, capture_output=True, text=True).stdout
    texts = []
    for line in made.splitlines():
        if line.startswith('msgid "') and line != 'msgid ""':
            texts.append(gettext_unquote(line[len('msgid '):]))
    return texts


def gettext_unquote(quoted):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), quoted[1:-1])


def write_pot(output, sources, root):
    header = ['# The texts of Gumleaf 5.',
              '# This file is made by tools/strings/string_table.py from the sources; do not edit it.',
              '#',
              'msgid ""',
              'msgstr ""',
              '"Project-Id-Version: gumleaf5\\n"',
              '"MIME-Version: 1.0\\n"',
              '"Content-Type: text/plain; charset=UTF-8\\n"',
              '"Content-Transfer-Encoding: 8bit\\n"',
              '']
    # (context, text) -> notes, places, c-format; a text that stands in two
    # sources without context is one entry, as gettext looks it up.
    entries = {}

    def add(context, text, note, source):
        entry = entries.setdefault((context, text), {'notes': [], 'places': [], 'format': False})
        if note and note not in entry['notes']:
            entry['notes'].append(note)
        place = os.path.relpath(source, root)
        if place not in entry['places']:
            entry['places'].append(place)
        entry['format'] |= context is not None and '%' in text

    for source in sources:
        if source.endswith('.desktop'):
            for key, text in read_desktop(source):
                add(None, text, f'The desktop entry\'s {key}' + ('; keep the ";" after each word' if key == 'Keywords' else ''),
                    source)
        elif source.endswith('.xml.in'):
            for text in read_metainfo(source):
                add(None, text, 'The AppStream metadata, which software centres show', source)
        else:
            for name, _, text, note in read_rc(source, root):
                add(name, text, note, source)
    out = header
    for (context, text), entry in entries.items():
        out += [f'#. {note}' for note in entry['notes']]
        out += [f'#: {place}' for place in entry['places']]
        if entry['format']:
            out.append('#, c-format')
        if context is not None:
            out.append(f'msgctxt "{context}"')
        out += [f'msgid {po_string(text)}', 'msgstr ""', '']
    with open(output, 'w', encoding='utf-8') as pot:
        pot.write('\n'.join(out))


def cxx_string(text):
    out = []
    for byte in text.encode('utf-8'):
        c = chr(byte)
        if c in '"\\':
            out.append('\\' + c)
        elif byte < 0x20 or byte >= 0x7F:
            out.append(f'\\{byte:03o}')  # octal: never runs into a following digit's meaning beyond 3
        else:
            out.append(c)
    return '"' + ''.join(out) + '"'


def write_source(output, mode, function, header, rcs, catalogues, root):
    entries = [e for rc in rcs for e in read_rc(rc, root)]
    tables = [('', {name: text for name, _, text, _ in entries})]
    for language, mo in catalogues:
        with open(mo, 'rb') as f:
            catalog = gettext.GNUTranslations(f)._catalog
        translated = {}
        for name, _, text, _ in entries:
            found = catalog.get(f'{name}\x04{text}')
            if found:
                translated[name] = found
        tables.append((language, translated))
    ids = {name: value for name, value, _, _ in entries}
    out = ['// Made by tools/strings/string_table.py; do not edit.',
           '#include <span>',
           '',
           f'#include "{header or "platform/resources/string_table.h"}"',
           '']
    out += ['', 'namespace {', '']
    for index, (language, texts) in enumerate(tables):
        out.append(f'// {language or "neutral"}')
        out.append(f'const platform::StringEntry kTexts{index}[] = {{')
        for name, text in texts.items():
            out.append(f'    {{{ids[name]}, {cxx_string(text)}}},  // {name}')
        if not texts:
            out.append('    {0, ""},')
        out.append('};')
        out.append('')
    out.append('const platform::StringTable kTables[] = {')
    for index, (language, texts) in enumerate(tables):
        out.append(f'    {{"{language}", kTexts{index}, {len(texts)}}},')
    out += ['};', '']
    if mode == '--register':
        out += ['[[maybe_unused]] const bool kRegistered = (platform::RegisterStringTables(kTables, std::size(kTables)), true);',
                '', '}  // namespace', '']
    else:
        out += ['}  // namespace', '',
                f'std::span<const platform::StringTable> {function}() {{ return kTables; }}', '']
    text = '\n'.join(out)
    if not os.path.exists(output) or open(output, encoding='utf-8').read() != text:
        with open(output, 'w', encoding='utf-8') as f:
            f.write(text)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if len(argv) >= 2 and argv[0] == 'pot':
        write_pot(argv[1], argv[2:] or [os.path.join(root, source) for source in TEMPLATE_SOURCES], root)
        return
    if len(argv) >= 4 and argv[0] == 'source':
        output, rest = argv[1], argv[2:]
        mode, function, header = rest[0], None, None
        rest = rest[1:]
        if mode == '--function':
            function, header, rest = rest[0], rest[1], rest[2:]
        elif mode != '--register':
            sys.exit(__doc__)
        rcs = [a for a in rest if '=' not in a]
        catalogues = [tuple(a.split('=', 1)) for a in rest if '=' in a]
        write_source(output, mode, function, header, rcs, catalogues, root)
        return
    sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
