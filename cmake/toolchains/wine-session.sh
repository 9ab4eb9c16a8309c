#!/bin/sh
# Runs a command in a Wine prefix of its own, made in a temporary folder and
# removed afterwards (Wine's first start takes about 10 s, so one prefix
# serves every test of a run):
#   wine-session.sh COMMAND [ARG...]
command -v wine >/dev/null 2>&1 || { echo "wine is not installed (scripts/install-deps windows)"; exit 1; }
prefix=$(mktemp -d -t gridmex-wine.XXXXXX)
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start=$(date +%s)
wineboot --init >/dev/null 2>&1
echo "Wine prefix ready in $(( $(date +%s) - start )) s"
"$@"
