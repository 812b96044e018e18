#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every shipped catalogue is whole and sound, and the template is that of the sources.

  check_catalogues.py SOURCE_DIR SCRATCH_DIR
"""
import filecmp
import os
import re
import subprocess
import sys

source, scratch = sys.argv[1], sys.argv[2]
po = os.path.join(source, 'po')
faults = []

# The template as the sources make it now.
os.makedirs(scratch, exist_ok=True)
fresh = os.path.join(scratch, 'gumleaf5.pot')
subprocess.run([sys.executable, os.path.join(source, 'tools/strings/string_table.py'), 'pot', fresh], check=True)
if not filecmp.cmp(fresh, os.path.join(po, 'gumleaf5.pot'), shallow=False):
    faults.append('po/gumleaf5.pot is not the template of the sources: run '
                  'tools/strings/string_table.py pot po/gumleaf5.pot')

with open(os.path.join(po, 'LINGUAS'), encoding='utf-8') as f:
    languages = [line.strip() for line in f if line.strip() and not line.startswith('#')]
for language in languages:
    catalogue = os.path.join(po, f'{language}.po')
    # --check: the header, and the same placeholders in msgstr as in msgid for c-format entries.
    check = subprocess.run(['msgfmt', '--check', '--statistics', '-o', os.devnull, catalogue],
                           capture_output=True, text=True)
    if check.returncode != 0:
        faults.append(f'{language}.po: msgfmt --check fails:\n{check.stderr}')
        continue
    if re.search(r'fuzzy|untranslated', check.stderr):
        faults.append(f'{language}.po is not whole: {check.stderr.strip()}')
    # Every text of the template has its entry (and none is left over from an old one).
    compare = subprocess.run(['msgcmp', '--use-untranslated', catalogue, fresh], capture_output=True, text=True)
    if compare.returncode != 0:
        faults.append(f'{language}.po does not match the template:\n{compare.stderr}')
    extra = subprocess.run(['msgcmp', '--use-untranslated', fresh, catalogue], capture_output=True, text=True)
    if extra.returncode != 0:
        faults.append(f'{language}.po holds texts the template has not:\n{extra.stderr}')
    # The placeholder check needs the c-format mark on every entry that has one.
    with open(catalogue, encoding='utf-8') as f:
        for block in f.read().split('\n\n'):
            msgid = re.search(r'^msgid "(.*)"$', block, re.M)
            if msgid and '%' in msgid.group(1) and not re.search(r'^#,.*\bc-format\b', block, re.M):
                faults.append(f'{language}.po: "{msgid.group(1)}" has lost its c-format mark')

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
