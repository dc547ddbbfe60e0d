#!/usr/bin/env bash
# How meridolan's costs grow with the size of a program or of its data: each
# workload at two sizes, the second twice the first, with the median time of
# several runs. A cost that grows in proportion doubles (ratio about 2); one
# that grows with the square takes four times as long.
#   bench/sizes.sh [path/to/meridolan] [runs] [other/meridolan]   (default build/meridolan, 3)
# With a second interpreter the same workloads run in it too, for a before
# and after comparison.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
meridolan="$(realpath "${1:-$here/../build/meridolan}")"
runs="${2:-3}"
autre="${3:-}"
[ -n "$autre" ] && autre="$(realpath "$autre")"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Writes the program of a workload at size n to stdout.
programme() {  # workload n
  case "$1" in
    buttons)  # n controls created in one container
      printf 'DIM I\nFOR I = 1 TO %d\nBUTTON I\nNEXT I\nTERMINATE\n' "$2" ;;
    append)  # n appends of 1 KB to one string
      printf 'DIM I\nDIM S$\nDIM X$\nX$ = STRING$(1024, "a")\nFOR I = 1 TO %d\nS$ = S$ + X$\nNEXT I\nTERMINATE\n' "$2" ;;
    colons)  # n statements on one line
      printf 'DIM A\n'; for ((i = 1; i < $2; i++)); do printf 'A = A + 1 : '; done; printf 'A = A + 1\nTERMINATE\n' ;;
    expression)  # one expression of n terms
      printf 'DIM A\nA = 1'; for ((i = 1; i < $2; i++)); do printf ' + 1'; done; printf '\nTERMINATE\n' ;;
    labels)  # n labels declared and placed
      for ((i = 0; i < $2; i++)); do printf 'LABEL L%d\n' "$i"; done
      for ((i = 0; i < $2; i++)); do printf 'L%d:\n' "$i"; done
      printf 'TERMINATE\n' ;;
  esac
}

declare -A taille=([buttons]=2000 [append]=10000 [colons]=10000 [expression]=10000 [labels]=15000)
workloads=(${WORKLOADS:-buttons append colons expression labels})

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

temps() {  # interpreter file: median seconds
  local t0 t1 r
  for ((r = 1; r <= runs; r++)); do
    t0=$(date +%s.%N)
    (cd "$work" && timeout 600 "$1" "$2" </dev/null >/dev/null 2>&1) || true
    t1=$(date +%s.%N)
    echo "$t1 - $t0" | bc -l
  done | median
}

printf '%-11s %8s %9s %9s %7s' workload n "time n" "time 2n" ratio
[ -n "$autre" ] && printf ' %11s %11s %7s' "other n" "other 2n" ratio
echo
for w in "${workloads[@]}"; do
  n=${taille[$w]}
  programme "$w" "$n" >"$work/$w-1.bas"
  programme "$w" $((2 * n)) >"$work/$w-2.bas"
  a=$(temps "$meridolan" "$work/$w-1.bas"); b=$(temps "$meridolan" "$work/$w-2.bas")
  printf '%-11s %8d %9.3f %9.3f %7.2f' "$w" "$n" "$a" "$b" "$(echo "$b / $a" | bc -l)"
  if [ -n "$autre" ]; then
    c=$(temps "$autre" "$work/$w-1.bas"); d=$(temps "$autre" "$work/$w-2.bas")
    printf ' %11.3f %11.3f %7.2f' "$c" "$d" "$(echo "$d / $c" | bc -l)"
  fi
  echo
done
echo "(median seconds of $runs runs, start-up included)"
