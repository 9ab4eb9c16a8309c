#!/bin/sh
# Every module in DIR (files ending in SUFFIX) exports MEXFUNCTION and nothing else.
dir=$1 suffix=$2 status=0 count=0
for m in "$dir"/*"$suffix"; do
  count=$((count + 1))
  exports=$(nm -D --defined-only "$m" | awk '$2 ~ /^[TDBVWRi]$/ {print $3}' | sort | tr '\n' ' ')
  if [ "$exports" != "MEXFUNCTION " ]; then
    echo "$m exports: $exports"
    status=1
  fi
done
[ "$count" -gt 0 ] || { echo "no modules in $dir"; exit 1; }
echo "$count modules export only MEXFUNCTION"
exit $status
