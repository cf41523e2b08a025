#!/usr/bin/env bash
# The main job end to end: lumora-sim loads the real DLL under Wine and slices
# the shipped speech recording; file names in any script work; every exit
# status means one thing. Then ./lumora itself: its conventions, and file
# names that Windows cannot hold.
set -u
wine_run=$1 sim=$2 dll=$3 fala=$4 work=$5 falso_recusa=$6 falso_falta=$7
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
fail=0
mkdir -p "$work"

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
abertas=$("$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" --sem-fechar-lacunas 2>/dev/null)
ruins=$(paste <(printf '%s\n' "$out" | tail -n +2) <(printf '%s\n' "$abertas" | tail -n +2) |
  awk -F'\t' '$6!=$8 || $12!=$8 {print}')
movidas=$(printf '%s\n' "$out" | tail -n +2 | awk -F'\t' '$2!=$6' | grep -c .)
[ -z "$ruins" ] && [ "$movidas" -ge 2 ] ||
  { echo "offsets are not the recording's positions ($movidas pieces moved):"; printf '%s\n' "$out" "$abertas"; fail=1; }

# A table not written whole is status 1 with the reason, and no summary that
# counts rows nobody got.
"$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" >/dev/full 2>"$work/err-cheio.txt"
status=$?
if [ $status -ne 1 ] || ! grep -qx 'lumora: could not write the table: No space left on device' "$work/err-cheio.txt" ||
  grep -q 'item(s) kept' "$work/err-cheio.txt"; then
  echo "a full standard output gave status $status:"; cat "$work/err-cheio.txt"; fail=1
fi

printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x02\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x00\x00\x00\x00' >"$work/adpcm.wav"
"$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$work/adpcm.wav")" >/dev/null 2>"$work/err2.txt"
status=$?
[ $status -eq 2 ] || { echo "an ADPCM file gave status $status, not 2"; fail=1; }
grep -q 'adpcm.wav: unsupported encoding' "$work/err2.txt" || { echo "refusal does not name file and reason:"; cat "$work/err2.txt"; fail=1; }

# Names outside the ANSI code page, given relative (as typed) and absolute, are
# opened and printed back in UTF-8, an absolute one in its Unix form.
for nome in "音声 テスト.wav" "gravação – ação.wav"; do
  cp "$fala" "$work/$nome"
  for como in relative absolute; do
    arg=$nome mostrado=$nome
    [ $como = absolute ] && arg=$(winpath "$work/$nome") mostrado=$work/$nome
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
wav_de '\x00\x00\x00\x00' >"$work/sem-tamanho.wav"

# Exit statuses: one meaning each. Columns: case | status | stderr fragment | arguments...
# Run in the work folder, where "-take1.wav" is.
m=$(winpath "$dll") f=$(winpath "$fala")
cp "$fala" "$work/-take1.wav"
while IFS='|' read -r caso esperado trecho args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  (cd "$work" && "$wine_run" "$sim" slice "$@") >/dev/null 2>"$work/err4.txt"
  status=$?
  if [ $status -ne "$esperado" ] || ! grep -qF -- "$trecho" "$work/err4.txt"; then
    echo "$caso: status $status (wanted $esperado), stderr without \"$trecho\":"; cat "$work/err4.txt"; fail=1
  fi
done <<EOF_CASES
floor after an equals sign|0|item(s) kept|--dll "$m" "$f" --threshold-db=-30
floor too small for a double|0|item(s) kept|--dll "$m" "$f" --threshold-db 1e-400
file named like an option, after --|0|-take1.wav: |--dll "$m" --bloco-ms 80 -- -take1.wav
file named as the user typed it|0|minha fala.wav: |--dll "$m" --nome "minha fala.wav" "$f"
block with a fraction|2|--bloco-ms 5.5: not a whole number|--dll "$m" "$f" --bloco-ms 5.5
block beyond an int|2|--bloco-ms 4294967296: outside what an int holds|--dll "$m" "$f" --bloco-ms 4294967296
floor not a number|2|--threshold-db nan: not a finite number|--dll "$m" "$f" --threshold-db nan
unknown option|2|--silencio: unknown option|--dll "$m" "$f" --silencio
missing file|2|nao-existe.wav: cannot be opened|--dll "$m" nao-existe.wav
module that cannot load|1|lumora: $work/nao-existe.dll: cannot be loaded|--dll "$(winpath "$work/nao-existe.dll")" "$f"
slicer reports a refusal|4|the slicer reported a refusal|--dll "$(winpath "$falso_recusa")" "$f"
module breaks a host rule|3|broke 1 host rule|--dll "$(winpath "$falso_falta")" "$f"
nothing reaches the floor|0|no 10 ms window reached the floor of -37 dB; the file peaks at -42.1 dBFS|--dll "$m" "$(winpath "$work/quieto.wav")"
data chunk longer than the file|0|the data chunk declares 4096 bytes but the file holds 1600|--dll "$m" "$(winpath "$work/cortado.wav")"
data chunk declaring 0 bytes|2|the data chunk declares 0 bytes, but 1600 bytes follow it|--dll "$m" "$(winpath "$work/sem-tamanho.wav")"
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

# ./lumora's conventions, all settled before any set-up or build (test and bench
# read their help the way build does, through one function, and are left out:
# a fault there would start a whole run from inside this one). Columns:
# case | status | stream (out or err) | fragment | arguments...
lumora=$(cd "$(dirname "$wine_run")/.." && pwd)/lumora
rm -f "$work/fila" && mkfifo "$work/fila"
ln -sfn laco.wav "$work/laco.wav"
ln -sfn nao-existe.wav "$work/solto.wav"
while IFS='|' read -r caso esperado fluxo trecho args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  (cd "$work" && "$lumora" "$@") >"$work/out5.txt" 2>"$work/err5.txt" </dev/null
  status=$?
  if [ $status -ne "$esperado" ] || ! grep -qF -- "$trecho" "$work/$fluxo"5.txt; then
    echo "./lumora $caso: status $status (wanted $esperado), std$fluxo without \"$trecho\":"
    cat "$work/out5.txt" "$work/err5.txt"; fail=1
  fi
done <<EOF_CASES
help|0|out|usage: ./lumora COMMAND|--help
no command|2|err|usage: ./lumora COMMAND|
slice help|0|out|usage: ./lumora slice|slice -h
help among the options|0|out|usage: ./lumora slice|slice "$f" --bloco-ms 80 --help
panel help|0|out|usage: ./lumora panel|panel --help
build help|0|out|usage: ./lumora build|build -h
standard input|2|err|lumora: -: reads a seekable WAV file, not a pipe|slice -
a named pipe|2|err|lumora: fila: reads a seekable WAV file, not a pipe|slice fila
a name like an option|2|err|lumora: -take1.wav: unknown option|slice -take1.wav
no such file|2|err|lumora: nao-existe.wav: no such file|slice nao-existe.wav
a link to nothing|2|err|lumora: solto.wav: no such file or directory|slice solto.wav
a link to itself|2|err|lumora: laco.wav: too many levels of symbolic links|slice laco.wav
a folder through a link loop|2|err|lumora: laco.wav/f.wav: too many levels of symbolic links|slice laco.wav/f.wav
a character device|2|err|lumora: /dev/null: reads a seekable WAV file, not a character device|slice /dev/null
Latin-1 bytes, as ls -b shows them|2|err|lumora: a\xe7\xe3o.wav: no such file|slice $'a\xe7\xe3o.wav'
a sequence cut short|2|err|lumora: ca\xc3.wav: no such file|slice $'ca\xc3.wav'
an overlong form|2|err|lumora: \xe0\x80\xaf.wav: no such file|slice $'\xe0\x80\xaf.wav'
a surrogate|2|err|lumora: \xed\xa0\x80.wav: no such file|slice $'\xed\xa0\x80.wav'
beyond U+10FFFF|2|err|lumora: \xf4\x90\x80\x80.wav: no such file|slice $'\xf4\x90\x80\x80.wav'
UTF-8 kept among bad bytes|2|err|lumora: ção\xff🎵.wav: no such file|slice $'ção\xff🎵.wav'
png without a value|2|err|lumora: --png: needs a value|panel --png
png in a folder that does not exist|2|err|lumora: nao-existe/p.png: the folder nao-existe does not exist|panel --png nao-existe/p.png
EOF_CASES

# Names Windows cannot hold are ordinary on Linux: each is sliced like the
# original and named as typed, never in Wine's Z: form. This part runs the
# whole command, so only where ./lumora's own build is the one under test.
if [ "$(cd "$(dirname "$sim")/.." && pwd -P)" = "$(cd "$(dirname "$lumora")/build/win64" 2>/dev/null && pwd -P)" ]; then
  mkdir -p "$work/nomes/pasta?"
  for nome in nul.wav CON.wav 'a"b*c?<d>|e\f.wav' $'controle\001.wav' 'ponto.' 'espaco ' -take1.wav 'pasta?/f.wav'; do
    cp "$fala" "$work/nomes/$nome"
    (cd "$work/nomes" && "$lumora" slice -- "$nome") >"$work/out6.txt" 2>"$work/err6.txt"
    status=$?
    if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out6.txt" | grep -c .)" -ne "$pieces" ] ||
      ! grep -qF -- "$nome: " "$work/err6.txt" || grep -q 'Z:' "$work/err6.txt"; then
      echo "./lumora slice -- $(printf %q "$nome"): status $status, or not the same pieces, or not named as typed:"
      cat "$work/err6.txt"; fail=1
    fi
  done

  # Bytes that are not UTF-8 are named as `ls -b` would escape them, \xNN, so
  # the name can be typed again; never as U+FFFD, which loses them.
  nome=$'grava\xe7\xe3o-ção.wav' mostrado='grava\xe7\xe3o-ção.wav'
  cp "$fala" "$work/nomes/$nome"
  (cd "$work/nomes" && "$lumora" slice "$nome") >"$work/out7.txt" 2>"$work/err7.txt"
  status=$?
  if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out7.txt" | grep -c .)" -ne "$pieces" ] ||
    ! grep -qF -- "$mostrado: $pieces item(s) kept, " "$work/err7.txt" || grep -q $'\xef\xbf\xbd' "$work/err7.txt"; then
    echo "./lumora slice $(printf %q "$nome"): status $status, or not the same pieces, or not named $mostrado:"
    cat "$work/err7.txt"; fail=1
  fi

  # From any working folder, standard error holds the command's own lines
  # only: the one result line (it names the file first, as wc does), never
  # Wine's "could not open working directory". Columns:
  # case | folder under pastas/ | start of the result line | arguments...
  fundo=$(printf 'uma-pasta-bem-funda-%02d/' $(seq 1 20))
  while IFS='|' read -r caso pasta linha args; do
    [ -n "$caso" ] || continue
    eval "pasta=$pasta; set -- $args"
    mkdir -p "$work/pastas/$pasta" && rm -f "$work/pastas/$pasta/p.png"
    (cd "$work/pastas/$pasta" && "$lumora" "$@") >"$work/out8.txt" 2>"$work/err8.txt"
    status=$?
    if [ $status -ne 0 ] || [ "$(grep -c '' "$work/err8.txt")" -ne 1 ] || ! grep -qF -- "$linha" "$work/err8.txt" ||
      { [ "$1" = panel ] && [ ! -s "$work/pastas/$pasta/p.png" ]; }; then
      echo "./lumora $* from $caso: status $status, or stderr not just \"$linha...\", or no picture:"
      cat "$work/err8.txt"; fail=1
    fi
  done <<EOF_CASES
a folder ending in a dot|ponto.|$fala: $pieces item(s) kept, |slice "$fala"
a folder with a newline|$'nova\nlinha'|$fala: $pieces item(s) kept, |slice "$fala"
a folder deeper than MAX_PATH|"$fundo"|$fala: $pieces item(s) kept, |slice "$fala"
the panel in a folder ending in a dot|ponto.|p.png: 320x659|panel --png p.png
EOF_CASES

  # The table reaches its reader whole, or the command says why not with
  # status 1: 1024 pieces make a 60 KiB table, more than a 40 KiB temporary
  # folder holds. A reader that went away stops the command as it stops cat,
  # by SIGPIPE, without a word. Columns:
  # case | TMPDIR (empty: as given) | redirection | status | stderr line about the table
  wav_muitos() { # 1024 x (80 ms at -6 dBFS, 120 ms of silence), 16-bit mono at 8 kHz
    printf 'RIFF\x24\x00\x32\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x00\x00\x32\x00'
    { head -c 1280 /dev/zero | tr '\0' '\100'; head -c 1920 /dev/zero; } >"$work/periodo"
    for _ in $(seq 10); do cat "$work/periodo" "$work/periodo" >"$work/periodo2" && mv "$work/periodo2" "$work/periodo"; done
    cat "$work/periodo"
  }
  wav_muitos >"$work/muitos.wav"
  cheio=$work/tmp-cheio
  mkdir -p "$cheio"
  mountpoint -q "$cheio" || mount -t tmpfs -o size=40k tmpfs "$cheio" 2>/dev/null || cheio=
  # Read without -r: "\|" is the one pipe character that does not part columns.
  while IFS='|' read caso tmp saida esperado linha; do
    [ -n "$caso" ] || continue
    if [ "$tmp" = cheio ]; then
      [ -n "$cheio" ] || { echo "($caso: skipped, no tmpfs can be mounted here)"; continue; }
      tmp=$cheio
    fi
    rm -f "$work/out9.txt"
    eval "(cd \"\$work\" && TMPDIR=\${tmp:-\${TMPDIR:-/tmp}} \"\$lumora\" slice muitos.wav) 2>\"\$work/err9.txt\" $saida; status=\${PIPESTATUS[0]}"
    linhas=$( [ -f "$work/out9.txt" ] && grep -c '' "$work/out9.txt")
    if [ $status -ne "$esperado" ] || { [ -n "$linha" ] && ! grep -qF -- "$linha" "$work/err9.txt"; } ||
      { [ -z "$linha" ] && grep -q 'could not write' "$work/err9.txt"; } ||
      { [ -f "$work/out9.txt" ] && [ "$linhas" -ne 0 ] && [ "$linhas" -ne 1025 ]; }; then
      echo "./lumora slice with $caso: status $status (wanted $esperado), $linhas lines, stderr without \"$linha\":"
      cat "$work/err9.txt"; fail=1
    fi
  done <<EOF_CASES
room for the table||>"\$work/out9.txt"|0|muitos.wav: 1024 item(s) kept, 122.880 s of 204.800 s removed
a full standard output||>/dev/full|1|lumora: could not write the table: No space left on device
a closed standard output||>&-|1|lumora: could not write the table: Bad file descriptor
a full temporary folder|cheio|>"\$work/out9.txt"|1|lumora: could not write the table: No space left on device
a reader that went away||\| true|141|
EOF_CASES
  # The Wine services started by these runs may hold the folder's files for
  # a minute more.
  [ -z "$cheio" ] || umount -l "$cheio"
else
  echo "(names Windows cannot hold: skipped, ./lumora builds elsewhere)"
fi

[ $fail -eq 0 ] && echo "lumora-sim slices the speech example"
exit $fail
