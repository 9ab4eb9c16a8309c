#!/bin/sh
# The source archive builds in a fresh Octave with its own script alone, and
# the modules it builds replay the case corpus bit for bit:
#   source_archive_test.sh OCTAVE_CLI ARCHIVE.zip CORPUS REPLAY_DIR RESULTS
# CMake, make and ninja are hidden behind stand-ins that fail, so that a build
# needing them fails too. REPLAY_DIR holds replay_corpus.m; RESULTS gets its
# "NAME EQUAL TOTAL" lines.
set -eu
octave=$1 archive=$2 corpus=$3 replay_dir=$4 results=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && cmake -E tar xf "$archive")
folder=$(ls -d "$tmp"/gridmex-*-source)
mkdir "$tmp/hidden" "$tmp/home"
for tool in cmake make gmake ninja ctest; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$tmp" > "$tmp/hidden/$tool"
  chmod +x "$tmp/hidden/$tool"
done
run_octave() {
  PATH="$tmp/hidden:$PATH" HOME="$tmp/home" "$octave" -q --no-init-file --no-history --no-window-system --eval "$1"
}
run_octave "cd('$folder'); build_gridmex" > "$tmp/build.log" 2>&1 || {
  tail -20 "$tmp/build.log"; echo "build_gridmex failed"; exit 1; }
grep "build_gridmex: .* modules in" "$tmp/build.log" || true
if [ -e "$tmp/called" ]; then
  echo "build_gridmex called:"; cat "$tmp/called"; exit 1
fi
cd "$replay_dir"
status=0
run_octave "replay_corpus('$corpus', '$folder', '$results')" > "$tmp/replay.log" 2>&1 || status=$?
grep "cases equal" "$tmp/replay.log" || true
[ "$status" = 0 ] || { grep -v ' \([0-9]*\)/\1$' "$tmp/replay.log" | head -20; exit 1; }
