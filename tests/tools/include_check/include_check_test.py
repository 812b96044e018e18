#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include check on a small tree: what it lets through and what it reports."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_check  # noqa: E402


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


FACE_FILES = {
    "platform/win32.h": '#include "platform/kernel/kernel.h"\n#include "platform/user/user.h"\n',
    "platform/kernel/kernel.h": "#include <string>\n",
    "platform/user/user.h": '#include "platform/kernel/kernel.h"\n',
    "platform/gdi/surface.h": "#include <SDL.h>\n",
    "pages/sprite.h": '#include "platform/win32.h"\n',
}


class IncludeCheck(unittest.TestCase):
    def violations_with(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {**FACE_FILES, **files})
            return include_check.violations(root)

    def test_a_program_file_reaches_only_the_standard_library_the_face_and_its_own_headers(self):
        cases = [
            ("<vector>", True),
            ("<cstdio>", True),
            ('"platform/win32.h"', True),
            ('"platform/kernel/kernel.h"', True),  # exposed by win32.h
            ('"pages/sprite.h"', True),
            ('"platform/gdi/surface.h"', False),  # inside the layer
            ("<SDL.h>", False),
            ("<fluidsynth.h>", False),
            ("<alsa/asoundlib.h>", False),
            ("<cups/cups.h>", False),
            ("<cairo.h>", False),
            ("<unistd.h>", False),
            ("<stdio.h>", False),  # the C form: the house uses <cstdio>
            ('"pages/missing.h"', False),
            ('"tests/support/album_directory.h"', False),
            ('"sprite.h"', False),
        ]
        for include, allowed in cases:
            with self.subTest(include=include):
                found = self.violations_with({"app/album.cpp": f"// a comment\n#include {include}\n"})
                if allowed:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(f"app/album.cpp:2: {include} "), found[0])

    def test_every_program_folder_is_looked_at_down_to_its_subfolders(self):
        found = self.violations_with({
            "screens/parts/deep.h": "#include <SDL.h>\n",
            "music/song.cpp": '#include "platform/gdi/surface.h"\n',
            "tools/generator.cpp": "#include <cairo.h>\n",  # not program code
        })
        self.assertEqual(sorted(line.split(":")[0] for line in found), ["music/song.cpp", "screens/parts/deep.h"])

    def test_the_face_reaches_no_other_library_nor_the_program_however_deep(self):
        for include in ('"pages/sprite.h"', "<SDL.h>"):
            with self.subTest(include=include):
                found = self.violations_with({
                    "platform/user/user.h": '#include "platform/user/keys.h"\n',
                    "platform/user/keys.h": f"#include <cstdint>\n#include {include}\n",
                    "app/keys.cpp": '#include "platform/user/keys.h"\n',  # reached by the face
                })
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(f"platform/user/keys.h:2: {include} "), found[0])

if __name__ == "__main__":
    unittest.main()
