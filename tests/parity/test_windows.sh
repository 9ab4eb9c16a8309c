#!/bin/sh
# Tests the Windows builds under Wine, in one Wine prefix made for this run in
# a temporary folder (Wine's first start takes about 10 s):
#   test_windows.sh CORPUS RESULTS_DIR BITS:MODULE_DIR:HOST_DIR:OBJDUMP...
# For each build: the export and import tables of its modules
# (check_windows_modules.sh), then the replay of the case corpus by its
# mexrun.exe, which writes RESULTS_DIR/winBITS.txt. Run from the top of the
# repository; the paths given are relative to it.
corpus=$1 results=$2
shift 2
command -v wine >/dev/null 2>&1 || { echo "wine is not installed (scripts/install-deps)"; exit 1; }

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

status=0
for build in "$@"; do
  IFS=: read -r bits modules host objdump <<EOF
$build
EOF
  echo "== Windows $bits-bit: $modules"
  # The power function's own checks, whose grid hash every build must match.
  if [ -f "$host/../tests/numeric/numeric_pow_check.exe" ]; then
    timeout 900 wine "$host/../tests/numeric/numeric_pow_check.exe" > "$prefix/pow.txt" 2>&1
    checked=$?
    tr -d '\r' < "$prefix/pow.txt"
    [ $checked = 0 ] || { echo "FAIL Windows $bits-bit power function checks"; status=1; }
  fi
  sh tests/parity/check_windows_modules.sh "$bits" "$modules" "$host" "$objdump" || status=1
  # mexrun.exe sits next to the emulated host's DLLs, where Windows looks
  # first for the modules' imports.
  timeout 900 wine "$host/mexrun.exe" "$corpus" "$modules" ".mexw$bits" "$results/win$bits.txt" > "$prefix/replay.txt"
  replayed=$?
  tr -d '\r' < "$prefix/replay.txt"
  [ $replayed = 0 ] || { echo "FAIL Windows $bits-bit replay (exit status $replayed)"; status=1; }
done
exit $status
