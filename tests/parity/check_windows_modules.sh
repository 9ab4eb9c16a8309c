#!/bin/sh
# Checks the Windows modules of one build, from their export and import tables:
#   check_windows_modules.sh BITS MODULE_DIR HOST_DIR OBJDUMP [layout|all]
# - MODULE_DIR holds exactly the modules whose builds column in
#   config/modules.table lists BITS (32 or 64), as NAME.mexw32 / NAME.mexw64
#   (with "all": every module of the table), and no other module or DLL (help
#   files may sit beside them);
# - each is a DLL of the right machine whose only export is MEXFUNCTION;
# - each imports from libmx.dll and libmex.dll exactly the names of the
#   README's table of host operations, and from KERNEL32.dll and msvcrt.dll
#   only the names the README lists for BITS; together the modules import
#   every one of those names (a name no longer imported is a change too);
# - mexapi/windows/*.def, from which the import libraries are made, and the
#   emulated host's libmx.dll / libmex.dll in HOST_DIR list exactly the
#   README's host operations;
# - no 64-bit module accesses the stack with aligned 32-byte moves.
# Run from the top of the repository.
bits=$1 dir=$2 host=$3 objdump=$4 set=${5:-layout}
suffix=.mexw$bits
case $bits in
  32) format=pei-i386 ;;
  64) format=pei-x86-64 ;;
  *) echo "bits must be 32 or 64"; exit 2 ;;
esac
status=0
fail() { echo "FAIL $*"; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

def_names() { awk 'f && NF && $1 !~ /^;/ {print $1} /^EXPORTS/ {f = 1}' "mexapi/windows/$1.def" | sort; }
exports() { "$objdump" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ {f = 1; next} f && NF == 0 {f = 0} f {print $NF}' | sort; }
# "DLL NAME" per imported name.
imports() {
  "$objdump" -p "$1" | awk '/DLL Name:/ {dll = $3; next}
                            dll && NF == 0 {dll = ""}
                            dll && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ {print dll, $3}'
}
# The README's tables as "DLL NAME" lines: the host operations, and the
# names of Windows' own libraries for this build.
awk -F'|' '{gsub(/[ `]/, "", $2); gsub(/[ `]/, "", $3)}
           $2 == "libmx.dll" || $2 == "libmex.dll" {print $2, $3}' README.md | sort > "$work/host_table"
awk -F'|' -v b="$bits" '{gsub(/ /, "", $2); gsub(/ /, "", $3)}
           ($2 == "KERNEL32.dll" || $2 == "msvcrt.dll") && $3 == b {
             n = split($4, w, " "); for (i = 1; i <= n; i++) print $2, w[i]}' README.md | sort > "$work/system_table"
[ -s "$work/host_table" ] || fail "README.md has no table of host operations"
[ -s "$work/system_table" ] || fail "README.md lists no KERNEL32.dll/msvcrt.dll names for the $bits-bit build"

if [ "$set" = all ]; then
  awk '/^[a-z]/ {print $1}' config/modules.table | sort > "$work/expected"
else
  awk -v b="$bits" '/^[a-z]/ {n = split($6, p, ","); for (i = 1; i <= n; i++) if (p[i] == b) print $1}' \
    config/modules.table | sort > "$work/expected"
fi
sed "s/\$/$suffix/" "$work/expected" > "$work/expected_files"
(cd "$dir" 2>/dev/null && ls | grep -E '\.(mexw32|mexw64|dll)$') | sort > "$work/present"
if ! cmp -s "$work/expected_files" "$work/present"; then
  fail "$dir does not hold exactly the $bits-bit modules ($set) of config/modules.table:"
  diff "$work/expected_files" "$work/present" | sed -n 's/^</  missing:/p; s/^>/  extra:  /p'
fi

for lib in libmx libmex; do
  awk -v d="$lib.dll" '$1 == d {print $2}' "$work/host_table" > "$work/$lib.names"
  def_names $lib | cmp -s - "$work/$lib.names" || fail "mexapi/windows/$lib.def differs from the README's table"
  exports "$host/$lib.dll" | cmp -s - "$work/$lib.names" ||
    fail "$host/$lib.dll does not export exactly the README's $lib.dll names:" \
      "$(exports "$host/$lib.dll" | diff "$work/$lib.names" - | grep '^[<>]' | tr '\n' ' ')"
done

count=0
: > "$work/all_system"
while read -r name; do
  m=$dir/$name$suffix
  [ -f "$m" ] || continue
  count=$((count + 1))
  "$objdump" -f "$m" | grep -q "file format $format" || fail "$m is not $format"
  e=$(exports "$m" | tr '\n' ' ')
  [ "$e" = "MEXFUNCTION " ] || fail "$m exports: $e"
  imports "$m" | sort > "$work/imports"
  grep -E '^lib(mx|mex)\.dll ' "$work/imports" | cmp -s - "$work/host_table" ||
    fail "$m imports from the host other than the README's table:" \
      "$(grep -E '^lib(mx|mex)\.dll ' "$work/imports" | diff "$work/host_table" - | grep '^[<>]' | tr '\n' ' ')"
  grep -vE '^lib(mx|mex)\.dll ' "$work/imports" > "$work/system"
  unlisted=$(comm -23 "$work/system" "$work/system_table" | tr '\n' ' ')
  [ -z "$unlisted" ] || fail "$m imports names the README does not list: $unlisted"
  cat "$work/system" >> "$work/all_system"
  # Windows x64 keeps the stack 16-byte aligned and the compiler cannot
  # realign it there: an aligned 32-byte access to the stack would fault.
  if [ "$bits" = 64 ]; then
    spills=$("$objdump" -d --no-show-raw-insn "$m" |
             grep -cE 'vmov(aps|apd|dqa|dqa64|dqa32) +([^,]*\(%r[sb]p\),%ymm|%ymm[0-9]+,[^,]*\(%r[sb]p\))')
    [ "$spills" = 0 ] || fail "$m has $spills aligned 32-byte stack accesses"
  fi
done < "$work/expected"
if [ "$count" -gt 0 ]; then
  unused=$(sort -u "$work/all_system" | comm -13 - "$work/system_table" | tr '\n' ' ')
  [ -z "$unused" ] || fail "no $bits-bit module imports these names the README lists: $unused"
fi
echo "$count $bits-bit modules ($set): only export MEXFUNCTION; import exactly the README's tables"
exit $status
