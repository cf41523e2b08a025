#!/usr/bin/env bash
# The fixed cost of `./lumora slice` on an already built tree: the whole
# command against the slicing program alone under the same warm Wine, in turn,
# so a drift of the machine's speed touches both alike.
#   custo_fixo_slice.sh ROOT [RUNS]
set -euo pipefail
root=$1 runs=${2:-7}
sim=$root/build/win64/tools/lumora-sim.exe
dll="Z:$(printf '%s' "$root/build/win64/src/reaper_lumora.dll" | tr '/' '\\')"
cd "$root"
# The program alone runs exactly as ./lumora starts it: in the prefix of
# `slice`, under the environment of its wine_env, from the build folder, with
# a fixed address layout and the same time limit. Run outside ./lumora, Wine
# would otherwise use ~/.wine and Debian's wrapper would query dpkg first.
export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8 TMPDIR=/tmp
unset DISPLAY

segundos() { # command...: wall seconds of one run, its output dropped
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 </dev/null || { echo "custo_fixo_slice: '$*' failed" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
mediana() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

comando=() programa=() razoes=()
segundos ./lumora slice examples/fala.wav >/dev/null  # the first call may start the server
for ((i = 0; i < runs; i++)); do
  c=$(segundos ./lumora slice examples/fala.wav)
  p=$(cd build && segundos timeout 600 setarch -R wine "$sim" slice --dll "$dll" ../examples/fala.wav)
  comando+=("$c") programa+=("$p") razoes+=("$(awk -v c="$c" -v p="$p" 'BEGIN {printf "%.3f", c / p}')")
done
mc=$(mediana "${comando[@]}") mp=$(mediana "${programa[@]}") mr=$(mediana "${razoes[@]}")

printf 'Fixed cost of ./lumora slice examples/fala.wav (built, Wine warm), median of %d pairs\n' "$runs"
printf '%11s %11s %9s %17s\n' "command s" "program s" "fixed s" "command/program"
# The goal's line in the form of bench/meta.h, which ./lumora bench reads back.
awk -v c="$mc" -v p="$mp" -v r="$mr" 'BEGIN {
  printf "%11.3f %11.3f %9.3f %17.2f\n", c / 1e6, p / 1e6, (c - p) / 1e6, r
  printf "whole command %.3f s = program %.3f s + %.3f s", c / 1e6, p / 1e6, (c - p) / 1e6
  printf " (goal fixed-cost: command <= program + 0.100 s, paired medians): %s\n",
    c - p <= 100000 ? "ok" : "missed"
}'
