#!/bin/sh
# Checks the Windows modules of one build, from their export and import tables:
#   check_windows_modules.sh BITS MODULE_DIR HOST_DIR OBJDUMP
# - MODULE_DIR holds exactly the modules whose builds column in
#   config/modules.table lists BITS (32 or 64), as NAME.mexw32 / NAME.mexw64,
#   and no other module or DLL (help files may sit beside them);
# - each is a DLL of the right machine whose only export is MEXFUNCTION;
# - each imports from libmx.dll, libmex.dll, KERNEL32.dll and msvcrt.dll only,
#   and from libmx.dll / libmex.dll only names listed in mexapi/windows/*.def;
# - the emulated host's libmx.dll / libmex.dll in HOST_DIR export every name
#   listed there;
# - no 64-bit module accesses the stack with aligned 32-byte moves.
# Run from the top of the repository.
bits=$1 dir=$2 host=$3 objdump=$4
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

awk -v b="$bits" '/^[a-z]/ {n = split($6, p, ","); for (i = 1; i <= n; i++) if (p[i] == b) print $1}' \
  config/modules.table | sort > "$work/expected"
sed "s/\$/$suffix/" "$work/expected" > "$work/expected_files"
(cd "$dir" 2>/dev/null && ls | grep -E '\.(mexw32|mexw64|dll)$') | sort > "$work/present"
if ! cmp -s "$work/expected_files" "$work/present"; then
  fail "$dir does not hold exactly the $bits-bit modules of config/modules.table:"
  diff "$work/expected_files" "$work/present" | sed -n 's/^</  missing:/p; s/^>/  extra:  /p'
fi

for lib in libmx libmex; do
  def_names $lib > "$work/$lib.names"
  exports "$host/$lib.dll" > "$work/$lib.exports"
  missing=$(comm -23 "$work/$lib.names" "$work/$lib.exports")
  [ -z "$missing" ] || fail "$host/$lib.dll does not export:" $missing
done

count=0
while read -r name; do
  m=$dir/$name$suffix
  [ -f "$m" ] || continue
  count=$((count + 1))
  "$objdump" -f "$m" | grep -q "file format $format" || fail "$m is not $format"
  e=$(exports "$m" | tr '\n' ' ')
  [ "$e" = "MEXFUNCTION " ] || fail "$m exports: $e"
  imports "$m" > "$work/imports"
  for d in $(awk '{print $1}' "$work/imports" | sort -u); do
    case $d in
      libmx.dll|libmex.dll|KERNEL32.dll|msvcrt.dll) ;;
      *) fail "$m imports $d" ;;
    esac
  done
  # Windows x64 keeps the stack 16-byte aligned and the compiler cannot
  # realign it there: an aligned 32-byte access to the stack would fault.
  if [ "$bits" = 64 ]; then
    spills=$("$objdump" -d --no-show-raw-insn "$m" |
             grep -cE 'vmov(aps|apd|dqa|dqa64|dqa32) +([^,]*\(%r[sb]p\),%ymm|%ymm[0-9]+,[^,]*\(%r[sb]p\))')
    [ "$spills" = 0 ] || fail "$m has $spills aligned 32-byte stack accesses"
  fi
  for lib in libmx libmex; do
    unlisted=$(awk -v d="$lib.dll" '$1 == d {print $2}' "$work/imports" | sort | comm -23 - "$work/$lib.names")
    [ -z "$unlisted" ] || fail "$m imports from $lib.dll names not in $lib.def:" $unlisted
  done
done < "$work/expected"
echo "$count $bits-bit modules: only export MEXFUNCTION; import only from libmx.dll, libmex.dll, KERNEL32.dll, msvcrt.dll"
exit $status
