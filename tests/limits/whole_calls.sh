#!/bin/sh
# Whole module calls at the largest sizes in Octave, through the .mex and the
# .oct modules, with the repeated-memory library preloaded (whole_calls.m).
# Usage: whole_calls.sh OCTAVE_CLI PRELOAD_LIBRARY MEX_DIR OCT_DIR [BINDING]
set -u
octave=$1 preload=$2 mex=$3 oct=$4 only=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
modules="'gridlin211', 'gridlin211d', 'gridlinr211', 'gridlin321', 'gridlin321d', 'gridlinr321',"
modules="$modules 'gridlin332', 'gridlin332d', 'gridlinr332', 'orthoeval211_T', 'orthoeval332_T', 'orthoeval211_F'"
failed=0
for binding in mex oct; do
  [ -n "$only" ] && [ "$only" != $binding ] && continue
  if [ $binding = mex ]; then dir=$mex; else dir=$oct; fi
  # chebyshev_tables.m comes from the .mex folder, put last so that in the
  # .oct run the .oct modules are the ones found.
  LD_PRELOAD=$preload "$octave" -q --no-init-file --no-history --no-window-system --eval "
    addpath('$dir'); addpath('$mex', '-end'); addpath('$here');
    f = whole_calls('$binding', {$modules}, [2147483647 2147483648]);
    f = whole_calls('$binding', {'orthocoef21'}, [46339 46340]) || f;
    exit(f)" 2>/dev/null || failed=1
done
exit $failed
