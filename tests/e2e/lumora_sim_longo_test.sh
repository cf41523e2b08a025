#!/usr/bin/env bash
# A recording longer than 2^31 frames is sliced like any other: lumora-sim
# slices, with the real DLL under Wine, 13.5 hours of 16-bit mono at 44.1 kHz
# (2^31 + 441,000 frames, an RF64 file of 4.3 GB) that sounds at its start and
# again past frame 2^31. The file is sparse: its silence takes no disk.
set -u
wine_run=$1 sim=$2 dll=$3 work=$4
. "$(dirname "$0")/comum.sh"
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
rm -rf "$work"
mkdir -p "$work"
wav=$work/longo.wav
trap 'rm -f "$wav"' EXIT

le() { # value bytes: the value little-endian
  local v=$1 n=$2 i
  for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done
}
frames=$((2147483648 + 441000))
header=80
# Sound: frames [0, 22050) and [2^31 + 220500, 2^31 + 264600), every sample
# 0x4040 (-6.0 dBFS); 0.5 s at 0 s and 1 s at 48,700.6 s.
loud() { # first frame, frames
  head -c $(($2 * 2)) /dev/zero | tr '\0' '@' |
    dd of="$wav" bs=65536 seek=$((header + $1 * 2)) oflag=seek_bytes conv=notrunc status=none
}
passo "a sparse file of 13.5 hours"
{
  printf 'RF64'; le 4294967295 4; printf 'WAVE'
  printf 'ds64'; le 28 4; le $((header - 8 + frames * 2)) 8; le $((frames * 2)) 8; le $frames 8; le 0 4
  printf 'fmt '; le 16 4; le 1 2; le 1 2; le 44100 4; le 88200 4; le 2 2; le 16 2
  printf 'data'; le 4294967295 4
} >"$wav"
[ "$(stat -c %s "$wav")" -eq $header ] || { echo "the header is not $header bytes"; exit 1; }
loud 0 22050
loud $((2147483648 + 220500)) 44100
truncate -s $((header + frames * 2)) "$wav"

# The gaps stay, so each piece keeps its place in the recording.
passo "slicing it"
out=$("$wine_run" "$sim" slice --dll "$(winpath "$dll")" --sem-fechar-lacunas "$(winpath "$wav")" \
  2>"$work/err.txt")
status=$?
fail=0
[ $status -eq 0 ] || { echo "slice exited with $status"; fail=1; }
pieces=$(printf '%s\n' "$out" | tail -n +2 | tr -d '\r')
# The 0.5 s at the start and the 1 s past frame 2^31, nothing else.
count=$(printf '%s\n' "$pieces" | grep -c .)
[ "$count" -eq 2 ] || { echo "expected 2 pieces, got $count"; fail=1; }
last=$(printf '%s\n' "$pieces" | tail -1 | cut -f2)
awk -v p="$last" 'BEGIN { exit !(p > 48690) }' ||
  { echo "the last piece starts at $last s, not past 48,690 s (frame 2^31)"; fail=1; }
grep -q 'peak -6.0 dBFS' "$work/err.txt" || { echo "the file's peak is not reported as -6.0 dBFS"; fail=1; }
if grep -q 'no 10 ms window reached the floor' "$work/err.txt"; then
  echo "reported as never reaching the floor"; fail=1
fi
if [ $fail -ne 0 ]; then
  printf '%s\n' "$pieces" | head -5
  cat "$work/err.txt"
  exit 1
fi
rm -rf "$work"
echo "a recording past frame 2^31 is sliced whole"
