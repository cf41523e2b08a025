#!/usr/bin/env bash
# cmake/wine-run as the suite uses it: a program that starts Wine's server and
# services hands them none of its caller's descriptors, so a pipe reading the
# caller's output closes when the program ends; a call with another TMPDIR
# uses the prefix's server instead of starting a second one; and the program
# runs with a fixed address layout.
#   wine_run_test.sh WINE_RUN WORK
set -u
wine_run=$1 work=$2
mkdir -p "$work"
fail=0
falha() { echo "FAIL: $*"; fail=1; }

# A prefix of this test's own, made once per build, whose server no other
# program keeps up.
prefix=$work/wineprefix
export LUMORA_WINEPREFIX=$prefix
if [ ! -f "$prefix/.lumora-ready" ]; then
  rm -rf "$prefix"
  "$wine_run" cmd /c exit </dev/null >/dev/null 2>&1
  WINEPREFIX=$prefix TMPDIR=/tmp timeout 60 wineserver -w
  touch "$prefix/.lumora-ready"
fi
# The prefix's server, started here with none of our files and lingering:
# the services Wine starts beside it are started by the program below.
WINEPREFIX=$prefix TMPDIR=/tmp timeout 60 wineserver -w
WINEPREFIX=$prefix TMPDIR=/tmp timeout 10 wineserver -p10 </dev/null >/dev/null 2>&1

# The processes holding FILE open, but this shell.
quem_segura() { # file
  local p fd
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" = $$ ] && continue
    for fd in "$p"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "$1" ] && { printf '%s ' "$(cat "$p/comm" 2>/dev/null)"; break; }
    done
  done
}

exec 7>"$work/outro-descritor"
TMPDIR=/tmp "$wine_run" cmd /c "echo para-a-saida & echo para-os-erros 1>&2" \
  </dev/null >"$work/saida" 2>"$work/erros"
status=$?
exec 7>&-
[ $status -eq 0 ] || falha "status $status: $(cat "$work/erros")"
[ "$(tr -d '\r ' <"$work/saida")" = para-a-saida ] || falha "standard output: $(cat "$work/saida")"
[ "$(tr -d '\r ' <"$work/erros")" = para-os-erros ] || falha "standard error: $(cat "$work/erros")"
for f in saida erros outro-descritor; do
  s=$(quem_segura "$work/$f")
  [ -z "$s" ] || falha "$f is still held by: $s"
done

# Under another TMPDIR, the same server: nothing of Wine's lands there.
mkdir -p "$work/outro"
rm -rf "$work/outro"/wine-*
TMPDIR=$work/outro "$wine_run" cmd /c exit </dev/null >/dev/null 2>"$work/erros" || falha "under another TMPDIR: $(cat "$work/erros")"
deixou=$(ls "$work/outro")
[ -z "$deixou" ] || falha "a second server was started under the caller's TMPDIR: $deixou"
WINEPREFIX=$prefix TMPDIR=$work/outro timeout 60 wineserver -w

# Every program starts without address randomisation (ADDR_NO_RANDOMIZE,
# 0x0040000 in its personality), so Wine's loader heap never lands on the page
# of the shared user data. Read from outside: inside, Wine opens files in its
# server.
"$wine_run" cmd /c "ping -n 4 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
espera=$!
pessoa=
for _ in $(seq 100); do
  for p in /proc/[0-9]*; do
    [ "$(cat "$p/comm" 2>/dev/null)" = cmd.exe ] || continue
    { tr '\0' '\n' <"$p/environ" | grep -qxF "WINEPREFIX=$prefix"; } 2>/dev/null || continue
    pessoa=$(cat "$p/personality" 2>/dev/null)
    [ -n "$pessoa" ] && break 2
  done
  sleep 0.1
done
wait "$espera"
[ -n "$pessoa" ] && (( 16#$pessoa & 16#0040000 )) ||
  falha "the program runs with its addresses randomised (personality '$pessoa')"

WINEPREFIX=$prefix TMPDIR=/tmp timeout 60 wineserver -w
[ $fail -eq 0 ] && echo "the program's server and services hold none of the caller's files; one server per prefix; a fixed layout"
exit $fail
