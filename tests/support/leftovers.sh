#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether the test suite left anything behind in /tmp. Every test process of
# the suite notes its pid in PIDS; an entry named for this project (gumleaf*,
# also inside the layer's fallback runtime folder /tmp/gumleaf-<uid>) that
# came while the suite ran and carries one of those pids is a leftover: a test
# process's own folder "gumleaf-tests-<pid>-*", or an instance link's socket
# "gumleaf5-windows-<pid>.sock". Other new gumleaf entries are named but not
# counted: on a shared machine other checkouts' suites run at the same time.
#   leftovers.sh start STATE PIDS   notes what is there before the tests
#   leftovers.sh check STATE PIDS   fails naming what the tests left
set -euo pipefail
action=${1:?start or check}
state=${2:?state file}
pids=${3:?folder of pids}

ours() {
  find /tmp -maxdepth 1 -name 'gumleaf*' 2>/dev/null || true
  find "/tmp/gumleaf-$(id -u)" -mindepth 1 -maxdepth 1 2>/dev/null || true
}

# The pid an entry's name carries, if any.
pid_in() {
  sed -nE 's/^gumleaf-tests-([0-9]+)-.*/\1/p; s/^gumleaf5-windows-([0-9]+)[.]sock$/\1/p' <<<"$(basename "$1")"
}

case "$action" in
  start)
    rm -rf "$pids"
    mkdir -p "$pids" "$(dirname "$state")"
    ours | sort >"$state"
    ;;
  check)
    left=0
    while IFS= read -r entry; do
      [[ -n "$entry" ]] || continue
      pid=$(pid_in "$entry")
      if [[ -n "$pid" && -e "$pids/$pid" ]]; then
        echo "left behind by the suite: $entry"
        left=1
      else
        echo "new, from elsewhere: $entry"
      fi
    done < <(ours | sort | comm -13 "$state" -)
    rm -rf "$pids"
    [[ $left == 0 ]] && echo "nothing left behind"
    exit $left
    ;;
  *) echo "start or check" >&2; exit 2 ;;
esac
