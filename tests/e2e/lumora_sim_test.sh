#!/usr/bin/env bash
# The main job end to end: lumora-sim loads the real DLL under Wine and slices
# the shipped speech recording; file names in any script work; every exit
# status means one thing. (./lumora itself: lumora_uso_test.sh.)
set -u
wine_run=$1 sim=$2 dll=$3 fala=$4 work=$5 falso_recusa=$6 falso_falta=$7
. "$(dirname "$0")/comum.sh"
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
fail=0
rm -rf "$work"
mkdir -p "$work"
manter_wine "$wine_run" "$work"

passo "the speech example"
out=$("$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" 2>"$work/err.txt")
status=$?
[ $status -eq 0 ] || { echo "slice exited with $status"; cat "$work/err.txt"; fail=1; }
header=$(printf '%s\n' "$out" | head -1 | tr -d '\r')
[ "$header" = "$(printf 'track\tposition\tlength\tfadein\tfadeout\toffset')" ] || { echo "bad header: $header"; fail=1; }
pieces=$(printf '%s\n' "$out" | tail -n +2 | grep -c .)
# Three sentences separated by long pauses, words inside them: several pieces.
[ "$pieces" -ge 3 ] || { echo "expected at least 3 pieces, got $pieces"; printf '%s\n' "$out"; fail=1; }
bad=$(printf '%s\n' "$out" | tail -n +2 | tr -d '\r' |
  awk -F'\t' 'NF!=6 || $1!=1 || $3<=0 || $4!="0.005000" || $5!="0.005000" {print}')
[ -z "$bad" ] || { echo "malformed or unfaded pieces:"; printf '%s\n' "$bad"; fail=1; }
grep -q 'item(s) kept' "$work/err.txt" || { echo "no summary on stderr"; cat "$work/err.txt"; fail=1; }
# A table for other programs: plain LF line ends.
case $out in *$'\r'*) echo "the table's lines end in CR LF"; fail=1 ;; esac

# The offset column is where each piece starts in the recording, however the
# pieces sit on the timeline: with the gaps left, it is the position itself;
# with the gaps closed, the pieces move up but their offsets stay.
passo "the gaps left"
abertas=$("$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" --sem-fechar-lacunas 2>/dev/null)
ruins=$(paste <(printf '%s\n' "$out" | tail -n +2) <(printf '%s\n' "$abertas" | tail -n +2) |
  awk -F'\t' '$6!=$8 || $12!=$8 {print}')
movidas=$(printf '%s\n' "$out" | tail -n +2 | awk -F'\t' '$2!=$6' | grep -c .)
[ -z "$ruins" ] && [ "$movidas" -ge 2 ] ||
  { echo "offsets are not the recording's positions ($movidas pieces moved):"; printf '%s\n' "$out" "$abertas"; fail=1; }

# A table not written whole is status 1 with the reason, and no summary that
# counts rows nobody got.
passo "a full standard output"
"$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" >/dev/full 2>"$work/err-cheio.txt"
status=$?
if [ $status -ne 1 ] || ! grep -qx 'lumora: could not write the table: No space left on device' "$work/err-cheio.txt" ||
  grep -q 'item(s) kept' "$work/err-cheio.txt"; then
  echo "a full standard output gave status $status:"; cat "$work/err-cheio.txt"; fail=1
fi

# Names outside the ANSI code page, given relative (as typed) and absolute, are
# opened and printed back in UTF-8, an absolute one in its Unix form.
for nome in "音声 テスト.wav" "gravação – ação.wav"; do
  cp "$fala" "$work/$nome"
  for como in relative absolute; do
    arg=$nome mostrado=$nome
    [ $como = absolute ] && arg=$(winpath "$work/$nome") mostrado=$work/$nome
    passo "$nome ($como)"
    (cd "$work" && "$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$arg") >"$work/out3.txt" 2>"$work/err3.txt"
    status=$?
    if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out3.txt" | grep -c .)" -ne "$pieces" ]; then
      echo "$nome ($como) gave status $status and not the same pieces:"; cat "$work/err3.txt"; fail=1
    fi
    grep -qF "$mostrado: " "$work/err3.txt" || { echo "$nome ($como) is not named in UTF-8:"; cat "$work/err3.txt"; fail=1; }
  done
done

# 0.1 s of 16-bit mono at 8 kHz, every sample 257 (-42.1 dBFS), behind a data
# chunk declaring its size, more than it holds, or 0.
wav_de() { # declared size as \x escapes
  printf 'RIFF\x00\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data'
  printf "$1"
  head -c 1600 /dev/zero | tr '\0' '\001'
}
wav_de '\x40\x06\x00\x00' >"$work/quieto.wav"
wav_de '\x00\x10\x00\x00' >"$work/cortado.wav"

# Exit statuses: one meaning each. Columns: case | status | stderr fragment | arguments...
# Run in the work folder, where "-take1.wav" is. What each refusal says is
# the option reader's and the WAV reader's own tests'; here, one of each.
m=$(winpath "$dll") f=$(winpath "$fala")
cp "$fala" "$work/-take1.wav"
while IFS='|' read -r caso esperado trecho args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  passo "$caso"
  (cd "$work" && "$wine_run" "$sim" slice "$@") >/dev/null 2>"$work/err4.txt"
  status=$?
  if [ $status -ne "$esperado" ] || ! grep -qF -- "$trecho" "$work/err4.txt"; then
    echo "$caso: status $status (wanted $esperado), stderr without \"$trecho\":"; cat "$work/err4.txt"; fail=1
  fi
done <<EOF_CASES
file named like an option, after --|0|-take1.wav: |--dll "$m" --bloco-ms 80 -- -take1.wav
file named as the user typed it|0|minha fala.wav: |--dll "$m" --nome "minha fala.wav" "$f"
block with a fraction|2|lumora: --bloco-ms 5.5: not a whole number|--dll "$m" "$f" --bloco-ms 5.5
missing file|2|lumora: nao-existe.wav: cannot be opened|--dll "$m" nao-existe.wav
module that cannot load|1|lumora: $work/nao-existe.dll: cannot be loaded|--dll "$(winpath "$work/nao-existe.dll")" "$f"
slicer reports a refusal|4|the slicer reported a refusal|--dll "$(winpath "$falso_recusa")" "$f"
module breaks a host rule|3|broke 1 host rule|--dll "$(winpath "$falso_falta")" "$f"
nothing reaches the floor|0|no 10 ms window reached the floor of -37 dB; the file peaks at -42.1 dBFS|--dll "$m" "$(winpath "$work/quieto.wav")"
data chunk longer than the file|0|the data chunk declares 4096 bytes but the file holds 1600|--dll "$m" "$(winpath "$work/cortado.wav")"
EOF_CASES

# What the file turned out to hold, or to be, once opened. Columns: case |
# status | stderr fragment | stderr fragment that must be absent | arguments...
# A data chunk of 0 bytes that ends the file: nothing to slice.
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x00\x00\x00\x00' >"$work/vazio.wav"
# The same header over samples that are all -32768: a peak of exactly 1, the
# floor of 0 dB, which the slicer counts as reached.
wav_de '\x40\x06\x00\x00' | head -c 44 >"$work/no-piso.wav"
printf '\x00\x80%.0s' $(seq 800) >>"$work/no-piso.wav"
cp "$work/quieto.wav" "$work/cortado-depois.wav"
# Built beside the other stand-ins; it cuts the file named here short under
# the host, then reads the item.
falso_corte=${falso_recusa%/*}/modulo_falso_corte.dll
export LUMORA_FALSO_ARQUIVO=$(winpath "$work/cortado-depois.wav")
while IFS='|' read -r caso esperado trecho ausente args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  passo "$caso"
  "$wine_run" "$sim" slice "$@" >"$work/out7.txt" 2>"$work/err7.txt"
  status=$?
  if [ $status -ne "$esperado" ] || ! grep -qF -- "$trecho" "$work/err7.txt" ||
    { [ -n "$ausente" ] && grep -qF -- "$ausente" "$work/err7.txt"; }; then
    echo "$caso: status $status (wanted $esperado), stderr without \"$trecho\" or with \"$ausente\":"
    cat "$work/err7.txt"; fail=1
  fi
  if [ "$esperado" -ne 0 ] && [ -s "$work/out7.txt" ]; then
    echo "$caso: a table although the file was refused:"; cat "$work/out7.txt"; fail=1
  fi
done <<EOF_CASES
no audio|2|lumora: vazio.wav: holds no audio|item(s) kept|--dll "$m" --nome vazio.wav "$(winpath "$work/vazio.wav")"
peak exactly at the floor|0|no-piso.wav: 1 item(s) kept|no 10 ms window reached the floor|--dll "$m" --nome no-piso.wav "$(winpath "$work/no-piso.wav")" --threshold-db 0
cut short while slicing|2|lumora: cortado-depois.wav: could not be read while slicing|item(s) kept|--dll "$(winpath "$falso_corte")" --nome cortado-depois.wav "$(winpath "$work/cortado-depois.wav")"
EOF_CASES
unset LUMORA_FALSO_ARQUIVO

[ $fail -eq 0 ] || exit 1
rm -rf "$work"
echo "lumora-sim slices the speech example"
