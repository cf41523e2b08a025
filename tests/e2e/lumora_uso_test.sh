#!/usr/bin/env bash
# ./lumora as users type it: its conventions, settled before any set-up or
# build; then, where ./lumora's own build is the one under test, file names
# that Windows cannot hold or that are not UTF-8, any working folder, and a
# table that reaches its reader whole or not at all.
#   lumora_uso_test.sh ROOT BUILD FALA WORK   (BUILD: the win64 tree under test)
set -u
root=$1 build=$2 fala=$3 work=$4
. "$(dirname "$0")/comum.sh"
lumora=$root/lumora
fail=0
# A run stopped half-way may have left its tmpfs mounted (below).
! mountpoint -q "$work/tmp-cheio" || umount -l "$work/tmp-cheio"
rm -rf "$work"
mkdir -p "$work"

# Its conventions, all settled before any set-up or build (test and bench
# read their help the way build does, through one function, and are left out:
# a fault there would start a whole run from inside this one). Columns:
# case | status | stream (out or err) | fragment | arguments...
mkfifo "$work/fila"
ln -sfn laco.wav "$work/laco.wav"
ln -sfn nao-existe.wav "$work/solto.wav"
while IFS='|' read -r caso esperado fluxo trecho args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  passo "./lumora: $caso"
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
help among the options|0|out|usage: ./lumora slice|slice "$fala" --bloco-ms 80 --help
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
a value missing at the end|2|err|lumora: --bloco-ms: needs a value|slice "$fala" --bloco-ms
a value forgotten before the file|2|err|lumora: --threshold-db: needs a value before the file ($fala was taken as its value)|slice --threshold-db "$fala"
png in a folder that does not exist|2|err|lumora: nao-existe/p.png: the folder nao-existe does not exist|panel --png nao-existe/p.png
EOF_CASES

# From here on the whole command runs, so only where ./lumora's own build is
# the one under test.
if [ "$(cd "$build" && pwd -P)" != "$(cd "$root/build/win64" 2>/dev/null && pwd -P)" ]; then
  echo "(the whole command: skipped, ./lumora builds elsewhere)"
  [ $fail -eq 0 ] || exit 1
  rm -rf "$work"
  exit 0
fi

# The first run may set up the command's own Wine prefix; its services then
# stay up for the runs below.
passo "./lumora slice $fala"
(cd "$work" && "$lumora" slice "$fala") >"$work/out.txt" 2>"$work/err.txt"
status=$?
pieces=$(tail -n +2 "$work/out.txt" | grep -c .)
if [ $status -ne 0 ] || [ "$pieces" -lt 3 ] || ! grep -qF -- "$fala: $pieces item(s) kept, " "$work/err.txt"; then
  echo "./lumora slice $fala: status $status, $pieces pieces:"; cat "$work/err.txt"; fail=1
fi
LUMORA_WINEPREFIX=$root/build/wineprefix manter_wine "$root/cmake/wine-run" "$work"

# Bytes that are not UTF-8 are named as `ls -b` would escape them, \xNN, so
# the name can be typed again; never as U+FFFD, which loses them.
nome=$'grava\xe7\xe3o-ção.wav' mostrado='grava\xe7\xe3o-ção.wav'
passo "./lumora slice $mostrado"
mkdir -p "$work/nomes/pasta?"
cp "$fala" "$work/nomes/$nome"
(cd "$work/nomes" && "$lumora" slice "$nome") >"$work/out7.txt" 2>"$work/err7.txt"
status=$?
if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out7.txt" | grep -c .)" -ne "$pieces" ] ||
  ! grep -qF -- "$mostrado: $pieces item(s) kept, " "$work/err7.txt" || grep -q $'\xef\xbf\xbd' "$work/err7.txt"; then
  echo "./lumora slice $(printf %q "$nome"): status $status, or not the same pieces, or not named $mostrado:"
  cat "$work/err7.txt"; fail=1
fi

# Names Windows cannot hold are ordinary on Linux: each is sliced like the
# original and named as typed, never in Wine's Z: form.
for nome in nul.wav CON.wav 'a"b*c?<d>|e\f.wav' $'controle\001.wav' 'ponto.' 'espaco ' -take1.wav 'pasta?/f.wav'; do
  passo "./lumora slice -- $(printf %q "$nome")"
  cp "$fala" "$work/nomes/$nome"
  (cd "$work/nomes" && "$lumora" slice -- "$nome") >"$work/out6.txt" 2>"$work/err6.txt"
  status=$?
  if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out6.txt" | grep -c .)" -ne "$pieces" ] ||
    ! grep -qF -- "$nome: " "$work/err6.txt" || grep -q 'Z:' "$work/err6.txt"; then
    echo "./lumora slice -- $(printf %q "$nome"): status $status, or not the same pieces, or not named as typed:"
    cat "$work/err6.txt"; fail=1
  fi
done

# With a TMPDIR whose path Windows cannot name either, the link goes where
# it can, and nothing is left in either place.
passo "./lumora slice a name Windows cannot hold, with a TMPDIR Windows cannot name"
nome='a"b*c?<d>|e\f.wav'
mkdir -p "$work/tmp-ponto."
(cd "$work/nomes" && TMPDIR=$work/tmp-ponto. "$lumora" slice -- "$nome") >"$work/out6.txt" 2>"$work/err6.txt"
status=$?
deixou=$(find "$work/tmp-ponto." "$root/build" -maxdepth 1 -name 'lumora.*')
if [ $status -ne 0 ] || [ "$(tail -n +2 "$work/out6.txt" | grep -c .)" -ne "$pieces" ] || [ -n "$deixou" ]; then
  echo "./lumora slice with TMPDIR=$work/tmp-ponto.: status $status, or not the same pieces, or left $deixou:"
  cat "$work/err6.txt"; fail=1
fi

# From any working folder, standard error holds the command's own lines
# only: the one result line (it names the file first, as wc does), never
# Wine's "could not open working directory". Columns:
# case | folder under pastas/ | start of the result line | arguments...
fundo=$(printf 'uma-pasta-bem-funda-%02d/' $(seq 1 20))
while IFS='|' read -r caso pasta linha args; do
  [ -n "$caso" ] || continue
  eval "pasta=$pasta; set -- $args"
  passo "./lumora $1 from $caso"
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
# by SIGPIPE, without a word. The system's reasons are given in English, as
# every other word of the command, whatever language the user reads the
# system's messages in (German here). Columns:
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
  passo "./lumora slice with $caso"
  rm -f "$work/out9.txt"
  eval "(cd \"\$work\" && TMPDIR=\${tmp:-\${TMPDIR:-/tmp}} LC_ALL=C.UTF-8 LANGUAGE=de \"\$lumora\" slice muitos.wav) 2>\"\$work/err9.txt\" $saida; status=\${PIPESTATUS[0]}"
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

[ $fail -eq 0 ] || exit 1
rm -rf "$work"
echo "./lumora keeps its conventions and slices any file from any folder"
