#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private CUPS server for the printing tests: state under ROOT, reachable
# only through the Unix socket ROOT/run/cups.sock, with a cups-pdf queue as
# its default destination writing into ROOT/pdf.
#   cups_server.sh start ROOT   prints the socket path; exit 77 when cupsd can't run here
#   cups_server.sh stop ROOT
set -euo pipefail
action=${1:?start or stop}
root=${2:?state folder}
queue=GumleafTest
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# cups-pdf reads its settings from /etc/cups/cups-pdf-<name>.conf for the
# device URI cups-pdf:/<name>; the name is unique to this server.
name="gumleaf-$(basename "$root")"
conf="/etc/cups/cups-pdf-$name.conf"

stop() {
  if [[ -f "$root/cupsd.pid" ]]; then
    pid=$(cat "$root/cupsd.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    rm -f "$root/cupsd.pid"
  fi
  rm -f "$conf"
}

case "$action" in
  start)
    for tool in cupsd lpadmin lpstat; do
      command -v "$tool" >/dev/null 2>&1 || [[ -x "/usr/sbin/$tool" ]] || { echo "no $tool" >&2; exit 77; }
    done
    [[ -f "$ppd" && -x /usr/lib/cups/backend/cups-pdf ]] || { echo "no cups-pdf" >&2; exit 77; }
    [[ -w /etc/cups ]] || { echo "cannot configure cups-pdf (not root)" >&2; exit 77; }
    export PATH="$PATH:/usr/sbin"
    mkdir -p "$root"/{etc,spool/tmp,cache,state,log,run,pdf}
    # The filters run as lp: they must reach the spooled files, as under /var/spool/cups.
    chmod 0755 "$root"
    chgrp lp "$root/spool" "$root/spool/tmp" 2>/dev/null || true
    chmod 0710 "$root/spool"
    chmod 1770 "$root/spool/tmp"
    chmod 0777 "$root/pdf"
    cat > "$root/etc/cupsd.conf" <<CONF
Listen $root/run/cups.sock
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
SystemGroup root
CONF
    printf 'Out %s\nLabel 1\nAnonDirName %s\n' "$root/pdf" "$root/pdf" > "$conf"
    cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/stdout" 2>&1 &
    echo $! > "$root/cupsd.pid"
    export CUPS_SERVER="$root/run/cups.sock"
    for _ in $(seq 1 300); do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.02
    done
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
      echo "cupsd did not come up: $(cat "$root/log/stdout" "$root/log/error_log" 2>/dev/null)" >&2
      stop
      exit 77
    fi
    lpadmin -p "$queue" -D "Test PDF printer" -v "cups-pdf:/$name" -E -P "$ppd" 2>/dev/null
    lpadmin -d "$queue"
    echo "$CUPS_SERVER"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop ROOT" >&2; exit 2 ;;
esac
