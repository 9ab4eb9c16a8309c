#!/bin/sh
# The host's copies of a call's outputs: Octave copies every output of a MEX
# call once the module has returned, all of them while the module's own are
# alive, where a failure can no longer be answered by the module. Direct-form
# modules with several outputs run under address-space limits (ulimit -v)
# from the process's peak with the inputs made up to room for the outputs and
# all their copies, in steps of a quarter output: every call must succeed or
# raise NAME:outOfMemory (never Octave's own out-of-memory error), and the
# last must succeed. A limit that leaves no room for the inputs themselves is
# passed over.
# Usage: output_room.sh OCTAVE_CLI MODULE_DIR
set -u
octave=$1 modules=$2
m=10000000  # query points: 80 MB per output
run() {  # run LIMIT_KB NAME K MODE
  (ulimit -v "$1"; "$octave" -q --no-init-file --no-history --no-window-system --eval "
     addpath('$modules'); name = '$2'; K = $3; D = str2double(name(8));
     try
       q = zeros($m, 1) + 0.5; g = [0 1]; V = 1:2^D;
       args = [repmat({g}, 1, D), repmat({0.5}, 1, D - 1), {q}, repmat({V}, 1, K)];
     catch
       printf('inputs\n');
       exit(0);
     end
     if strcmp('$4', 'probe')
       s = fileread('/proc/self/status');
       printf('%s\n', regexp(s, 'VmPeak:\s*(\d+)', 'tokens', 'once'){1});
       exit(0);
     end
     out = cell(1, K);
     try
       [out{:}] = feval(name, args{:});
       printf('ok\n');
     catch err
       printf('%s\n', err.identifier);
     end" 2>/dev/null | head -1)
}
failed=0
for entry in gridlin321d:2 gridlin441d:4; do
  name=${entry%%:*} K=${entry##*:}
  peak=$(run unlimited "$name" "$K" probe)
  output=$((m * 8 / 1024)) limit=$peak outcome= refused=0
  while [ "$limit" -le $((peak + (2 * K + 2) * output)) ]; do
    outcome=$(run "$limit" "$name" "$K" call)
    case "$outcome" in
      ok) break ;;
      inputs|'') limit=$((limit + output / 4)); continue ;;  # no room for the inputs
      "$name:outOfMemory") refused=$((refused + 1)) ;;
      *) echo "FAIL $name at $limit kB: $outcome"; failed=1; break ;;
    esac
    limit=$((limit + output / 4))
  done
  echo "$name: outOfMemory at $refused limits from $peak kB in steps of $((output / 4)) kB, then $outcome"
  [ "$outcome" = ok ] || { echo "FAIL $name: no limit let the call succeed"; failed=1; }
done
exit $failed
