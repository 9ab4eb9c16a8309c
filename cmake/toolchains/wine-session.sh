#!/bin/sh
# A Wine prefix of its own for a test run (Wine's first start in a prefix
# takes about 10 s, so one prefix serves every test of a run):
#   wine-session.sh start PREFIX       makes PREFIX afresh and starts Wine in it
#                                      (the setup test of a Windows tree, tests/wine)
#   wine-session.sh stop PREFIX        stops its wineserver and removes it
#   wine-session.sh COMMAND [ARG...]   runs COMMAND in a prefix made in a
#                                      temporary folder, removed afterwards
#                                      (by hand: wine-session.sh ctest --preset win64)
command -v wine >/dev/null 2>&1 || { echo "wine is not installed (scripts/install-deps windows)"; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

start() {
  rm -rf "$1" && mkdir -p "$1" || exit 1
  begin=$(date +%s)
  WINEPREFIX=$1 wineboot --init >/dev/null 2>&1 || { echo "wineboot failed in $1"; exit 1; }
  echo "Wine prefix $1 ready in $(( $(date +%s) - begin )) s"
}

stop() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null
  rm -rf "$1"
}

case $1 in
  start|stop)
    [ -n "$2" ] || { echo "usage: wine-session.sh $1 PREFIX"; exit 2; }
    "$1" "$2"
    exit 0 ;;
esac
prefix=$(mktemp -d -t gridmex-wine.XXXXXX)
trap 'stop "$prefix"' EXIT
trap 'exit 1' INT TERM
start "$prefix"
export WINEPREFIX=$prefix
"$@"
