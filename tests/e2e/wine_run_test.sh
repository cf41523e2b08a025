#!/usr/bin/env bash
# cmake/wine-run as the suite uses it: a program that starts Wine's server and
# services hands them none of its caller's descriptors, so a pipe reading the
# caller's output closes when the program ends; the program runs with a fixed
# address layout; and a call with another TMPDIR uses the prefix's server
# instead of starting a second one.
#   wine_run_test.sh WINE_RUN PREFIX WORK
# PREFIX is one that no other program uses meanwhile: its server is started
# here.
set -u
wine_run=$1 prefix=$2 work=$3
. "$(dirname "$0")/comum.sh"
rm -rf "$work"
mkdir -p "$work"
fail=0
falha() { echo "FAIL: $*"; fail=1; }
export LUMORA_WINEPREFIX=$prefix
servidor() { WINEPREFIX=$prefix TMPDIR=${TMPDIR_SERVIDOR:-/tmp} wineserver "$@"; }

# The processes holding any of FILES open, but this shell; builtins only, so
# that one pass over every descriptor of every process stays quick on a busy
# machine (-ef compares the file a descriptor leads to).
quem_segura() { # files...
  local p fd f comm
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" = $$ ] && continue
    for fd in "$p"/fd/*; do
      for f in "$@"; do
        [ "$fd" -ef "$f" ] || continue
        comm=? && read -r comm 2>/dev/null <"$p/comm"
        printf '%s (%s) ' "$comm" "${f##*/}"
        continue 3
      done
    done
  done
}

# Waits for the cmd.exe reading the pipe FIFO. It reads until we close the
# pipe, so this looks until it is there, or until wine-run (job JOB) gave up.
# Sets CMD to its folder under /proc.
CMD=
esperar_cmd() { # fifo job
  local p comm
  CMD=
  while kill -0 "$2" 2>/dev/null; do
    for p in /proc/[0-9]*; do
      comm= && read -r comm 2>/dev/null <"$p/comm"
      [ "$comm" = cmd.exe ] && [ "$p/fd/0" -ef "$1" ] && { CMD=$p; return 0; }
    done
    sleep 0.2
  done
  return 1
}

passo "waiting for the prefix's server to end"
servidor -w
# The prefix's server, started here with none of our files: the services Wine
# starts beside it are started by the program below.
servidor </dev/null >/dev/null 2>&1

# The program writes to both outputs, then reads its standard input, a pipe
# of ours, so it is there to be looked at until we close the pipe.
passo "a program that reads its standard input"
mkfifo "$work/entrada" "$work/outra-entrada"
exec 7>"$work/outro-descritor"
"$wine_run" cmd /c "echo para-a-saida & echo para-os-erros 1>&2 & set /p x=" \
  <"$work/entrada" >"$work/saida" 2>"$work/erros" &
programa=$!
exec 7>&- 6>"$work/entrada"

# Every program starts without address randomisation (ADDR_NO_RANDOMIZE,
# 0x0040000 in its personality), so Wine's loader heap never lands on the page
# of the shared user data. Read from outside: inside, Wine opens files in its
# server.
passo "the program's personality"
if esperar_cmd "$work/entrada" $programa; then
  pessoa= && read -r pessoa 2>/dev/null <"$CMD/personality"
  [ -n "$pessoa" ] && (( 16#$pessoa & 16#0040000 )) ||
    falha "the program runs with its addresses randomised (personality '$pessoa')"
else
  falha "the program did not start: $(cat "$work/erros")"
fi

# A second program, under another TMPDIR, keeps the server and its services
# up while the first one ends and we look at who holds our files.
passo "a second program, under another TMPDIR"
mkdir -p "$work/outro"
TMPDIR=$work/outro "$wine_run" cmd /c "set /p x=" \
  <"$work/outra-entrada" >/dev/null 2>"$work/erros-outro" 6>&- &
outro=$!
exec 5>"$work/outra-entrada"
esperar_cmd "$work/outra-entrada" $outro || falha "the second program did not start: $(cat "$work/erros-outro")"
exec 6>&-
wait "$programa"
status=$?

passo "the first program's outputs, and who holds our files"
[ $status -eq 0 ] || falha "status $status: $(cat "$work/erros")"
[ "$(tr -d '\r ' <"$work/saida")" = para-a-saida ] || falha "standard output: $(cat "$work/saida")"
[ "$(tr -d '\r ' <"$work/erros")" = para-os-erros ] || falha "standard error: $(cat "$work/erros")"
s=$(quem_segura "$work/entrada" "$work/saida" "$work/erros" "$work/outro-descritor")
[ -z "$s" ] || falha "still held by: $s"

# Under another TMPDIR, the same server: nothing of Wine's lands there.
passo "the second program's end"
exec 5>&-
wait "$outro" || falha "under another TMPDIR: $(cat "$work/erros-outro")"
deixou=$(ls -A "$work/outro")
[ -z "$deixou" ] || falha "a second server was started under the caller's TMPDIR: $deixou"
TMPDIR_SERVIDOR=$work/outro servidor -w

passo "waiting for the prefix's server to end"
servidor -w
[ $fail -eq 0 ] || exit 1
rm -rf "$work"
echo "the program's server and services hold none of the caller's files; a fixed layout; one server per prefix"
