# SPDX-License-Identifier: GPL-3.0-or-later
# The longest input each fuzz target is given, for fuzz/run and fuzz/smoke:
# the readers' pictures are small files; whole pages and songs are smaller still.
max_len() {
  case "$1" in
    memory_dib | dib_section | midi_file) echo 65536 ;;
    *) echo 4096 ;;
  esac
}
