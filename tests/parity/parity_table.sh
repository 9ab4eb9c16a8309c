#!/bin/sh
# Prints the parity table, deliverable x build, "equal/total" cases of the
# case corpus, from the replays' result files in RESULTS_DIR:
#   parity_table.sh RESULTS_DIR
# Every build must have replayed, after the corpus was last written, every case
# of each deliverable it builds (Linux: all of them; win32, win64: those whose
# builds column in config/modules.table lists it; win32-all, win64-all, the
# every-module trees, and win32-zip, win64-zip, the unpacked release archives:
# all of them), all equal. The Octave columns (linux64-octave, the MEX modules;
# linux64-oct, those for Octave's own interface) and the Python column are
# optional: shown as "n/a" where Octave, or Python's headers and numpy, are not
# installed.
# Run from the top of the repository.
dir=$1
builds="linux64-octave linux64-oct linux64-testhost linux32-testhost win32 win64 win32-all win64-all win32-zip win64-zip linux64-python"
status=0
for b in $builds; do
  f=$dir/$b.txt
  if [ ! -f "$f" ] || [ "$f" -ot "$dir/corpus.bin" ]; then
    if [ "$b" = linux64-octave ]; then
      echo "note: no Octave replay (is octave installed?)"
    elif [ "$b" = linux64-oct ]; then
      echo "note: no Octave replay of the .oct modules (is octave installed?)"
    elif [ "$b" = linux64-python ]; then
      echo "note: no Python replay (are python3-dev and python3-numpy installed?)"
    else
      echo "FAIL no replay results of $b newer than the corpus in $dir"
      status=1
    fi
  fi
done

awk -v dir="$dir" -v builds="$builds" '
  BEGIN {
    nb = split(builds, b, " ")
    for (i = 1; i <= nb; i++) {
      f = dir "/" b[i] ".txt"
      have[i] = 0
      while ((getline line < f) > 0) {
        split(line, w, " ")
        equal[i, w[1]] = w[2]
        total[i, w[1]] = w[3]
        have[i] = 1
      }
    }
    printf "%-16s", "deliverable"
    for (i = 1; i <= nb; i++) {
      w[i] = length(b[i]) > 9 ? length(b[i]) : 9
      printf " %" w[i] "s", b[i]
    }
    printf "\n"
  }
  /^[a-z]/ {
    name = $1
    shipped32 = ("," $6 ",") ~ /,32,/
    shipped64 = ("," $6 ",") ~ /,64,/
    printf "%-16s", name
    reference = ""
    for (i = 1; i <= nb; i++) {
      expected = b[i] == "win32" ? shipped32 : b[i] == "win64" ? shipped64 : 1
      if (!have[i]) { cell = "n/a" }
      else if (!((i, name) in total)) {
        cell = expected ? "MISSING" : "-"
        if (expected) bad = 1
      } else {
        cell = equal[i, name] "/" total[i, name]
        if (!expected || equal[i, name] != total[i, name] || total[i, name] == 0) bad = 1
        if (reference == "") reference = total[i, name]
        else if (total[i, name] != reference) bad = 1
        cases[i] += total[i, name]
        same[i] += equal[i, name]
      }
      printf " %" w[i] "s", cell
    }
    printf "\n"
  }
  END {
    printf "%-16s", "all"
    for (i = 1; i <= nb; i++) printf " %" w[i] "s", have[i] ? same[i] "/" cases[i] : "n/a"
    printf "\n"
    exit bad
  }' config/modules.table || { echo "FAIL: the builds do not all give the same bits"; status=1; }
[ $status = 0 ] && echo "parity: every build gives the same bits on every case of the corpus"
exit $status
