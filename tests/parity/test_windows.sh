#!/bin/sh
# Tests the Windows builds under Wine, in the Wine prefix of the session it
# runs in, or in one made for this run (cmake/toolchains/wine-session.sh):
#   test_windows.sh CORPUS RESULTS_DIR BITS:MODULES:HOST_DIR:OBJDUMP:SET:LABEL...
# For each set of modules: the export and import tables of its modules
# (check_windows_modules.sh, SET layout or all), then the replay of the case
# corpus by the build's mexrun.exe, which writes RESULTS_DIR/LABEL.txt.
# MODULES is a folder, or a release archive (.zip), unpacked into the
# temporary folder first, which must hold one folder of its own name with
# every module, the help file beside each, Contents.m, the families'
# functions (FUNCTIONS in their family.cmake), README.md and LICENSE. Run from the top of the repository; the paths given
# are relative to it.
corpus=$1 results=$2
shift 2
command -v wine >/dev/null 2>&1 || { echo "wine is not installed (scripts/install-deps)"; exit 1; }

# Inside a Wine session (cmake/toolchains/wine-session.sh) its prefix serves;
# otherwise this run opens one.
if [ -z "$WINEPREFIX" ]; then
  exec sh cmake/toolchains/wine-session.sh sh "$0" "$corpus" "$results" "$@"
fi
work=$(mktemp -d -t gridmex-windows.XXXXXX)
trap 'rm -rf "$work"' EXIT

status=0
for build in "$@"; do
  IFS=: read -r bits modules host objdump set label <<EOF
$build
EOF
  echo "== Windows $bits-bit ($label): $modules"
  case $modules in
    *.zip)
      folder=$(basename "$modules" .zip)
      rm -rf "$work/unpacked" && mkdir "$work/unpacked" &&
        (cd "$work/unpacked" && cmake -E tar xf "$OLDPWD/$modules") ||
        { echo "FAIL cannot unpack $modules"; status=1; continue; }
      [ "$(ls "$work/unpacked")" = "$folder" ] || { echo "FAIL $modules holds more than the folder $folder"; status=1; }
      modules=$work/unpacked/$folder
      # The families' functions: the FUNCTIONS line of each family.cmake.
      functions=$(sed -n 's/.*FUNCTIONS \([^)#]*\).*/\1/p' */family.cmake | tr ' ' '\n' | sed -n 's#^.*/##p')
      { awk -v s=".mexw$bits" '/^[a-z]/ {print $1 ".m"; print $1 s}' config/modules.table
        printf '%s\n' Contents.m $functions README.md LICENSE; } | LC_ALL=C sort > "$work/listing"
      if ! (cd "$modules" && ls | LC_ALL=C sort) | cmp -s - "$work/listing"; then
        echo "FAIL $folder does not hold exactly the modules, their help files and the others:"
        (cd "$modules" && ls | LC_ALL=C sort) | diff "$work/listing" - | sed -n 's/^</  missing:/p; s/^>/  extra:  /p'
        status=1
      fi ;;
  esac
  sh tests/parity/check_windows_modules.sh "$bits" "$modules" "$host" "$objdump" "$set" || status=1
  # mexrun.exe sits next to the emulated host's DLLs, where Windows looks
  # first for the modules' imports.
  timeout 900 wine "$host/mexrun.exe" "$corpus" "$modules" ".mexw$bits" "$results/$label.txt" > "$work/replay.txt"
  replayed=$?
  tr -d '\r' < "$work/replay.txt"
  [ $replayed = 0 ] || { echo "FAIL Windows $bits-bit replay of $label (exit status $replayed)"; status=1; }
done
exit $status
