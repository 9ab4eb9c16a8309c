#!/bin/sh
# Every allocation of a call failing in turn, in the real host: one module of
# each family and form runs under address-space limits (ulimit -v) from the
# process's peak before the call up to a limit where the call succeeds, in
# steps of half a large array. Every call must either succeed or raise
# NAME:outOfMemory, and Octave must go on to compute the next call. A limit
# that leaves no room for the inputs themselves (the address space of a run
# differs a little from the probe's) is raised by a quarter step and tried
# again.
# Usage: memory_limit.sh OCTAVE_CLI MODULE_DIR
set -u
octave=$1 modules=$2
here=$(cd "$(dirname "$0")" && pwd)
run() {  # run LIMIT_KB NAME MODE
  (ulimit -v "$1"; "$octave" -q --no-init-file --no-history --no-window-system \
     --eval "addpath('$modules'); addpath('$here'); addpath('$here/../../examples'); \
             memory_limit_call('$2', '$3')" 2>/dev/null)
}
failed=0
for name in gridlin211 gridlin211d orthoeval211_T orthocoef21; do
  set -- $(run unlimited $name probe)
  peak=$1 step=$(( $2 / 2 ))
  limit=$peak refused=0 outcome=
  while [ "$limit" -le $(( peak + 14 * step )) ]; do
    out=$(run $limit $name call)
    outcome=$(echo "$out" | head -1)
    case "$outcome" in
      inputs) limit=$((limit + step / 4)); continue ;;  # below the inputs' own needs
      ok) ;;
      "$name:outOfMemory") refused=$((refused + 1)) ;;
      *) echo "FAIL $name at $limit kB: $out"; failed=1; break ;;
    esac
    if ! echo "$out" | grep -qx alive; then
      echo "FAIL $name at $limit kB: the host did not go on: $out"; failed=1; break
    fi
    [ "$outcome" = ok ] && break
    limit=$((limit + step))
  done
  echo "$name: refused with outOfMemory at $refused limits, from $peak kB in steps of $step kB; then $outcome"
  if [ "$refused" -lt 2 ] || [ "$outcome" != ok ]; then
    echo "FAIL $name: expected several refusals, then a call that succeeds"; failed=1
  fi
done
exit $failed
