#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether the Debian packages and `cmake --install` agree: every installed file
# goes into exactly one package (debian/<package>.install) or is named in
# debian/not-installed, and every line there matches something installed.
#   debian_file_list.sh <source folder> <build folder> <cmake>
set -euo pipefail
source=$1 build=$2 cmake=$3
stage="$build/debian-file-list"
rm -rf "$stage"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null

declare -A owner
faults=0
fault() {
  echo "debian_file_list: $*"
  faults=1
}
shopt -s nullglob
claim() {  # <who> <list file>
  local who=$1 pattern matched file
  while read -r pattern _; do
    [[ -z "$pattern" || "$pattern" == \#* ]] && continue
    matched=0
    # dh_install's patterns are globs under the staging folder; a folder stands for all beneath it.
    for file in $(cd "$stage" && compgen -G "$pattern" || true); do
      while IFS= read -r -d '' entry; do
        matched=1
        [[ -n "${owner[$entry]:-}" ]] && fault "$entry is in ${owner[$entry]} and in $who"
        owner[$entry]=$who
      done < <(cd "$stage" && find "$file" \( -type f -o -type l \) -print0)
    done
    ((matched)) || fault "$(basename "$2"): '$pattern' matches nothing that is installed"
  done <"$2"
}
for list in "$source"/debian/*.install; do
  claim "$(basename "$list" .install)" "$list"
done
[[ -f "$source/debian/not-installed" ]] && claim "debian/not-installed" "$source/debian/not-installed"

while IFS= read -r -d '' entry; do
  [[ -n "${owner[$entry]:-}" ]] || fault "$entry is installed but in no package (debian/*.install)"
done < <(cd "$stage" && find . \( -type f -o -type l \) -printf '%P\0')
((faults == 0)) && echo "debian_file_list: ${#owner[@]} installed files, each in one package"
exit "$faults"
