#!/bin/sh
# Every allocation of a call failing in turn, in the real host: each module
# named runs under address-space limits (ulimit -v) from the process's peak
# before the call up to a limit where the call succeeds, in steps of half a
# large array. Every call must either succeed or raise NAME:outOfMemory, and
# Octave must go on to compute the next call. A limit that leaves no room for
# the inputs themselves (the address space of a run differs a little from the
# probe's) is raised by a quarter step and tried again.
# Prints, per module, the outcome at every limit tried (o: outOfMemory, then
# ok), and a FAIL line for any other outcome; goes on past a failure, so that
# the whole band of a fault shows.
# Usage: memory_limit.sh OCTAVE_CLI MODULE_DIR BINDING NAME...
#   MODULE_DIR holds the modules of BINDING (a label: mex or oct).
set -u
octave=$1 modules=$2 binding=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
run() {  # run LIMIT_KB NAME MODE
  (ulimit -v "$1"; "$octave" -q --no-init-file --no-history --no-window-system \
     --eval "addpath('$modules'); addpath('$here'); addpath('$here/../../examples'); \
             memory_limit_call('$2', '$3')" 2>/dev/null)
}
failed=0
for name in "$@"; do
  k=$(echo "$name" | sed 's/^[a-z]*[0-9]\([0-9]\).*/\1/')
  set -- $(run unlimited $name probe)
  peak=$1 step=$(( $2 / 2 ))
  limit=$peak refused=0 faults=0 outcome= trail=
  # outputs, the host's copies of them and work arrays: a few large arrays per K
  while [ "$limit" -le $(( peak + (8 * k + 8) * step )) ]; do
    out=$(run $limit $name call)
    outcome=$(echo "$out" | head -1)
    case "$outcome" in
      inputs) limit=$((limit + step / 4)); continue ;;  # below the inputs' own needs
      ok) trail="$trail ok" ;;
      "$name:outOfMemory") refused=$((refused + 1)) trail="$trail o" ;;
      *) echo "FAIL $name ($binding) at $limit kB, peak + $(( (limit - peak) / 1024 )) MB: $outcome"
         failed=1 faults=$((faults + 1)) trail="$trail X" ;;
    esac
    if ! echo "$out" | grep -qx alive; then
      echo "FAIL $name ($binding) at $limit kB: the host did not go on: $out"; failed=1
      trail="$trail!"
    fi
    [ "$outcome" = ok ] && break
    limit=$((limit + step))
  done
  echo "$name ($binding): from $peak kB in steps of $step kB:$trail ($refused outOfMemory, $faults other)"
  if [ "$refused" -lt 1 ] || [ "$outcome" != ok ]; then
    echo "FAIL $name ($binding): expected a refusal, then a call that succeeds"; failed=1
  fi
done
exit $failed
