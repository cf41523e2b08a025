#!/usr/bin/env bash
# ./lumora as users run it: with a temporary folder it cannot use or one given
# relative, several at once on a tree whose sources just changed, through a
# link from another folder, and with what its program left behind.
#   lumora_comando_test.sh tmpdir   ROOT WORK
#   lumora_comando_test.sh paralelo ROOT WORK
#   lumora_comando_test.sh suite    ROOT WORK
set -u
caso=$1 root=$2 work=$3
fail=0
falha() { echo "FAIL: $*"; fail=1; }
. "$(dirname "$0")/comum.sh"

rm -rf "$work"
mkdir -p "$work"

# A folder the command may not write in, as an honest refusal by the system:
# a read-only mount in a mount namespace of its own when we are root (whom
# permission bits do not stop), else a folder without write permission.
sem_escrita() { # folder command...: runs command with folder unwritable
  local pasta=$1
  shift
  if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$pasta" && "$@"
    local s=$?
    chmod u+w "$pasta"
    return $s
  fi
  unshare --mount --propagation private -- bash -c 'mount -t tmpfs -o ro,size=64k lumora-ro "$1" && shift && exec "$@"' \
    bash "$pasta" "$@"
}

# Every way a TMPDIR can be unusable stops the command with its name and the
# system's reason, status 1, before the command writes anything anywhere:
# neither the folder, nor the working folder, nor / gain a file. A usable
# one, even given relative, holds the command's files only while it runs, and
# Wine's own (its server's socket) never: Wine keeps to /tmp, where the
# running server is found.
caso_tmpdir() {
  local antes_raiz
  antes_raiz=$(ls -A /)
  mkdir -p "$work/aqui" "$work/so-leitura"
  local casos=(
    # command|TMPDIR|how it is run|status|the reason
    "slice|$work/nao-existe|direto|1|No such file or directory"
    "slice|$work/so-leitura|sem_escrita|1|"
    "slice|$root/README.md|direto|1|Not a directory"
    "panel|$work/nao-existe|direto|1|No such file or directory"
    "panel|$work/so-leitura|sem_escrita|1|"
    "slice|tmp-relativo|direto|0|"
    "panel|tmp-relativo|direto|0|"
  )
  local c comando tmp modo esperado razao args saida erro status deixou
  for c in "${casos[@]}"; do
    IFS='|' read -r comando tmp modo esperado razao <<<"$c"
    passo "$comando, TMPDIR=$tmp ($modo)"
    case $comando in
      slice) args=(slice "$root/examples/fala.wav") ;;
      panel) args=(panel --png "$work/aqui/painel.png") ;;
    esac
    [ "$esperado" -ne 0 ] || mkdir -p "$work/aqui/$tmp"
    local correr=(env TMPDIR="$tmp" "$root/lumora" "${args[@]}")
    [ "$modo" = direto ] || correr=(sem_escrita "$tmp" "${correr[@]}")
    saida=$(cd "$work/aqui" && "${correr[@]}" 2>"$work/erro")
    status=$?
    erro=$(cat "$work/erro")
    [ $status -eq "$esperado" ] || falha "$comando, TMPDIR=$tmp: status $status (wanted $esperado): $erro"
    if [ "$esperado" -eq 0 ]; then
      case $comando in
        slice) [[ $saida == track$'\t'*$'\n'1$'\t'* ]] || falha "$comando, TMPDIR=$tmp: no table: $saida" ;;
        panel) [ -s "$work/aqui/painel.png" ] || falha "$comando, TMPDIR=$tmp: no picture"
               rm -f "$work/aqui/painel.png" ;;
      esac
      deixou=$(find "$work/aqui/$tmp" -mindepth 1)
      [ -z "$deixou" ] || falha "$comando, TMPDIR=$tmp: left $deixou"
      rmdir "$work/aqui/$tmp"
      continue
    fi
    [ -z "$saida" ] || falha "$comando, TMPDIR=$tmp: wrote to standard output: $saida"
    if [ -n "$razao" ]; then
      [ "$erro" = "lumora: TMPDIR $tmp: $razao" ] || falha "$comando, TMPDIR=$tmp: said '$erro'"
    else
      # The read-only folder's reason is the system's: a read-only file
      # system for root, no permission for anyone else.
      [[ $erro == "lumora: TMPDIR $tmp: "@(Read-only file system|Permission denied) ]] ||
        falha "$comando, TMPDIR=$tmp: said '$erro'"
    fi
    deixou=$(find "$work/aqui" "$work/so-leitura" -mindepth 1)
    [ -z "$deixou" ] || falha "$comando, TMPDIR=$tmp: left $deixou"
    [ ! -e "$work/nao-existe" ] || falha "$comando, TMPDIR=$tmp: made $work/nao-existe"
  done
  [ "$(ls -A /)" = "$antes_raiz" ] || falha "/ changed: $(diff <(echo "$antes_raiz") <(ls -A /) | sed -n 's/^> //p')"
  [ $fail -eq 0 ] && echo "an unusable TMPDIR is named and nothing is written; a usable one is left as found"
}

fazer_arvore() { # folder
  passo "a tree of a few files beside a copy of ./lumora"
  mkdir -p "$1/cmake"
  cp -R "$root/tests/e2e/arvore_minima/." "$1/" && cp "$root/lumora" "$1/" &&
    cp "$root/cmake/mingw-w64-x86_64.cmake" "$1/cmake/" || { falha "cannot make the tree"; return 1; }
  : >"$1/fala.wav"
  export LUMORA_JOBS=${LUMORA_JOBS:-2}
}

# In a tree of its own, of a few files (tests/e2e/arvore_minima: a module
# and a stand-in for lumora-sim) with a copy of ./lumora, so that its builds
# are seconds and never touch the suite's tree: three first calls at once
# (configure, build, Wine prefix), three at once after the module changed,
# a build that waits for a running slice while a call waits behind it, links
# from another folder, then the command's checks of what its program left.
caso_paralelo() {
  local arvore=$work/arvore
  fazer_arvore "$arvore" || return
  local lumora=$arvore/lumora fala=$arvore/fala.wav
  local lock=$arvore/build/win64.lock gate=$arvore/build/win64.gate

  tres_de_uma_vez() { # what
    local i pids=() status
    for i in 1 2 3; do
      "$lumora" slice "$fala" >"$work/saida.$i" 2>"$work/erro.$i" &
      pids+=($!)
    done
    for i in 1 2 3; do
      wait "${pids[i - 1]}"
      status=$?
      [ $status -eq 0 ] || falha "$1, call $i: status $status: $(cat "$work/erro.$i")"
    done
    cat "$work"/erro.? >"$work/erros"
  }
  uma_vez() { # what line: the line said by exactly one of the three
    local n
    n=$(grep -cxF "$2" "$work/erros")
    [ "$n" -eq 1 ] || falha "$1: '$2' said $n times: $(cat "$work/erros")"
  }
  mesma_tabela() { # what rows: every call's table is the one a call alone gives, of so many rows
    local i
    linhas_da_tabela "$1, a call alone" "$2"
    for i in 1 2 3; do
      cmp -s "$work/saida.$i" "$work/tabela" || falha "$1, call $i: another table: $(head -3 "$work/saida.$i")"
    done
    ! grep -v '^lumora: \|item(s) kept' "$work/erros" | grep . || falha "$1: other messages (above)"
  }
  # Wine's server and services, started by these calls, linger after them:
  # none may hold the tree's lock, or the next build would wait for them.
  ninguem_segura() { # what
    local quem
    quem=$(find /proc/[0-9]*/fd -maxdepth 1 \( -lname "$lock" -o -lname "$gate" \) 2>/dev/null |
      cut -d/ -f3 | sort -u | while read -r p; do cat "/proc/$p/comm" 2>/dev/null; done)
    [ -z "$quem" ] || falha "$1: the tree's lock is held by $(echo $quem)"
  }

  linhas_da_tabela() { # what rows: a call alone gives, in $work/tabela, a table of so many rows
    "$lumora" slice "$fala" >"$work/tabela" 2>"$work/erro" || falha "$1: $(cat "$work/erro")"
    [ "$(grep -c $'^1\t' "$work/tabela")" -eq "$2" ] || falha "$1: not a table of $2 rows: $(cat "$work/tabela")"
  }
  depois_de() { # seconds.nanoseconds: one millisecond later, in the same form
    local s=${1%.*} ns=$((10#${1#*.} + 1000000))
    [ $ns -lt 1000000000 ] || { s=$((s + 1)) ns=$((ns - 1000000000)); }
    printf '%d.%09d' "$s" "$ns"
  }

  passo "three first calls at once: one configure, one build, one Wine prefix"
  tres_de_uma_vez "first calls"
  uma_vez "first calls" "lumora: win64: configuring"
  uma_vez "first calls" "lumora: win64 build"
  uma_vez "first calls" "lumora: preparing the Wine prefix build/wineprefix"
  mesma_tabela "first calls" 3
  ninguem_segura "after the first calls"

  passo "three calls at once after the module changed: one build, each gives the new table"
  printf '#define LUMORA_LINHAS 4\n' >"$arvore/src/linhas.h"
  tres_de_uma_vez "after a change"
  uma_vez "after a change" "lumora: win64 build"
  mesma_tabela "after a change" 4

  # A slice held running, which built the module first; a change to the
  # program; a call that must build, and so waits for the running slice; a
  # build of the module alone, which needs no work but must queue behind the
  # waiting build instead of going ahead of it. Each wait is seen in the
  # kernel's table of locks, so that a call that does not wait is seen
  # ending instead.
  passo "a build waits for a running slice, and a call arriving meanwhile waits behind the build"
  touch "$arvore/src/modulo.cpp"
  printf 'ordens: segura\n' >"$arvore/segura.wav"
  : >"$arvore/segura.wav.segura"
  "$lumora" slice "$arvore/segura.wav" >"$work/saida.segura" 2>"$work/erro.segura" &
  local segura=$!
  espera() { # what pid test...: until test holds, while pid runs
    local what=$1 pid=$2
    shift 2
    until "$@"; do
      kill -0 "$pid" 2>/dev/null || { falha "$what"; return 1; }
      sleep 0.1
    done
  }
  bloqueado() { # file READ|WRITE: someone waits for a lock on file
    grep -qE -- "-> FLOCK +ADVISORY +$2 +[0-9]+ +[0-9a-f]+:[0-9a-f]+:$(stat -c %i "$1") " /proc/locks
  }
  if espera "the held slice ended before its program ran: $(cat "$work/erro.segura")" $segura test -e "$arvore/segura.wav.rodando"; then
    # Every Windows program starts without address randomisation.
    local filho tempo= programa=
    for filho in $(pgrep -P $segura); do
      [ "$(cat "/proc/$filho/comm" 2>/dev/null)" != timeout ] || tempo=$filho
    done
    [ -z "$tempo" ] || programa=$(pgrep -P "$tempo" | head -1)
    [ -n "$programa" ] && (( 0x$(cat "/proc/$programa/personality") & 0x0040000 )) ||
      falha "the program runs with its addresses randomised (personality $(cat "/proc/$programa/personality" 2>/dev/null))"
    touch "$arvore/tools/programa.cpp"
    "$lumora" slice "$fala" >"$work/saida.1" 2>"$work/erro.1" &
    local constroi=$!
    espera "a build went ahead under a running slice: $(cat "$work/erro.1")" $constroi bloqueado "$lock" WRITE
    "$lumora" build >/dev/null 2>"$work/erro.2" &
    local fila=$!
    espera "a call went ahead of a build waiting for the tree: $(cat "$work/erro.2")" $fila bloqueado "$gate" READ
    rm -f "$arvore/segura.wav.segura"
    wait $fila || falha "the call behind the build: $(cat "$work/erro.2")"
    wait $constroi || falha "the call that builds: $(cat "$work/erro.1")"
    [ "$(grep -cx 'lumora: win64 build' "$work/erro.1")" -eq 1 ] || falha "the call did not build: $(cat "$work/erro.1")"
    for f in 1 2; do
      grep -qx 'lumora: waiting for another ./lumora command to finish with build/win64' "$work/erro.$f" ||
        falha "a call that waited did not say so: $(cat "$work/erro.$f")"
    done
  fi
  rm -f "$arvore/segura.wav.segura"
  wait $segura || falha "the running slice: $(cat "$work/erro.segura")"
  grep -qx 'lumora: win64 build' "$work/erro.segura" || falha "the running slice did not build first: $(cat "$work/erro.segura")"
  [ "$(grep -c $'^1\t' "$work/saida.segura")" -eq 4 ] || falha "the running slice's table: $(cat "$work/saida.segura")"

  # Through a link, from a folder where the command has never been: the
  # repository is the one the link leads to, and nothing lands beside the
  # link or in the working folder.
  passo "through a link and a link to a link, from another folder"
  mkdir -p "$work/bin" "$work/noutro" "$work/elos"
  ln -s "$lumora" "$work/bin/lumora"
  ln -s ../bin/lumora "$work/elos/lumora"
  local elo deixou
  for elo in "$work/bin/lumora" "$work/elos/lumora"; do
    (cd "$work/noutro" && "$elo" slice ../arvore/fala.wav) >"$work/saida.1" 2>"$work/erro" ||
      falha "through $elo: $(cat "$work/erro")"
    cmp -s "$work/saida.1" "$work/tabela" || falha "through $elo: another table: $(head -3 "$work/saida.1")"
    deixou=$(find "$work/bin" "$work/noutro" "$work/elos" -mindepth 1 ! -name lumora)
    [ -z "$deixou" ] || falha "through $elo: left $deixou"
  done

  passo "a module gone from the build is built again"
  rm -f "$arvore/build/win64/src/reaper_lumora.dll"
  "$lumora" slice "$fala" >"$work/saida.1" 2>"$work/erro" || falha "after the module was removed: $(cat "$work/erro")"
  grep -qx 'lumora: win64 build' "$work/erro" || falha "the removed module was not built: $(cat "$work/erro")"
  cmp -s "$work/saida.1" "$work/tabela" || falha "after the module was removed: another table"

  # What the program left, and what the command makes of it: the table goes
  # out whole or not at all, the status is 0 only with it, and a failed write
  # is named once, and only then. Columns: case | orders to the stand-in |
  # status | a line of standard error | the table out (0 or 1)
  passo "the command's checks of what its program left"
  local ordens esperado linha saiu status vezes
  while IFS='|' read -r caso ordens esperado linha saiu; do
    [ -n "$caso" ] || continue
    printf 'ordens: %s\n' "$ordens" >"$arvore/ordens.wav"
    (cd "$arvore" && ./lumora slice ordens.wav) >"$work/saida.1" 2>"$work/erro"
    status=$?
    vezes=0
    [[ $linha != *"could not write the table"* ]] || vezes=1
    if [ $status -ne "$esperado" ] || { [ -n "$linha" ] && ! grep -qxF -- "$linha" "$work/erro"; } ||
      [ "$(grep -c 'could not write the table' "$work/erro")" -ne $vezes ] ||
      { [ "$saiu" -eq 1 ] && ! grep -q $'^1\t' "$work/saida.1"; } || { [ "$saiu" -eq 0 ] && [ -s "$work/saida.1" ]; }; then
      falha "$caso: status $status (wanted $esperado), stderr without '$linha' or a failed write named $vezes times, or the table $( [ "$saiu" -eq 1 ] && echo missing || echo written): $(cat "$work/erro" "$work/saida.1")"
    fi
  done <<EOF_CASES
a whole table|linhas=2|0||1
a row fewer than the summary counts|linhas=2 resumo=3|1|lumora: could not write the table: 2 of its 3 rows arrived|0
a row more than the summary counts|linhas=3 resumo=2|1|lumora: could not write the table: 3 rows arrived, more than the 2 its summary counts|0
the last row cut short|linhas=3 corte|1|lumora: could not write the table: 2 of its 3 rows arrived|0
rows under another header|cabecalho=antigo|1|lumora: could not write the table: 0 of its 4 rows arrived|0
no summary, status 0|resumo=nao aviso|1|lumora: ordens.wav: did not finish (no table or no summary)|0
the program names its failed write|linhas=1 resumo=2 falha status=1|1|lumora: could not write the table: Input/output error|0
a status of its own, the table whole|status=3|3||1
EOF_CASES

  # The picture is put in place before the program's line naming it is
  # shown, made under the caller's umask (the command's own files are
  # private); a name the folder cannot take is a failed write, status 1, with
  # nothing left.
  passo "the panel's picture: put in place, or a failed write with no line saying it is made"
  local longo
  longo=$(printf 'p%.0s' {1..300}).png
  mkdir -p "$work/fotos"
  (cd "$work/fotos" && umask 022 && "$lumora" panel --png p.png) >/dev/null 2>"$work/erro"
  status=$?
  [ $status -eq 0 ] && [ "$(cat "$work/erro")" = "p.png: 320x659" ] && [ -s "$work/fotos/p.png" ] ||
    falha "a picture: status $status, no picture or not just its line: $(cat "$work/erro")"
  [ "$(stat -c %a "$work/fotos/p.png" 2>/dev/null)" = 644 ] ||
    falha "a picture made under umask 022: mode $(stat -c %a "$work/fotos/p.png" 2>/dev/null)"
  (cd "$work/fotos" && "$lumora" panel --png "$longo") >/dev/null 2>"$work/erro"
  status=$?
  [ $status -eq 1 ] && [ "$(cat "$work/erro")" = "lumora: $longo: cannot be written: File name too long" ] ||
    falha "a picture that cannot be written: status $status: $(cat "$work/erro")"
  deixou=$(find "$work/fotos" -mindepth 1 ! -name p.png)
  [ -z "$deixou" ] || falha "a picture that cannot be written: left $deixou"

  # Whether the module is current is ninja's judgement, every time: a header
  # put back with the time it was saved at, after the module was built but
  # before a call that found nothing to build, as `cp -p`, `rsync -a` or
  # `tar` put it; and one saved while the compile that reads it runs (the
  # tree's compile launcher saves durante.h so), whose object is then no
  # older than it. The call after each gives the header's table.
  passo "a header put back with its older time is built"
  local modulo=$arvore/build/win64/src/reaper_lumora.dll tempo
  printf '#define LUMORA_LINHAS 7\n' >"$arvore/src/linhas.h"
  "$lumora" build >/dev/null 2>"$work/erro" || falha "a build of the module alone: $(cat "$work/erro")"
  printf '#define LUMORA_LINHAS 5\n' >"$work/linhas.h"
  tempo=$(stat -c %.9Y "$modulo")
  touch -d "@$(depois_de "$tempo")" "$work/linhas.h"
  "$lumora" slice "$fala" >/dev/null 2>"$work/erro" || falha "a call finding nothing to build: $(cat "$work/erro")"
  cp -p "$work/linhas.h" "$arvore/src/linhas.h"
  linhas_da_tabela "a header put back with its older time" 5
  passo "a header saved while the compile that reads it runs is built by the next call"
  printf '#define LUMORA_LINHAS 6\n' >"$arvore/durante.h"
  touch "$arvore/src/modulo.cpp"
  "$lumora" slice "$fala" >/dev/null 2>"$work/erro" || falha "the call whose build saw the header change: $(cat "$work/erro")"
  [ ! -e "$arvore/durante.h" ] || falha "the launcher did not save the header during the compile"
  linhas_da_tabela "a header saved during its compile" 6

  # A run that stops before its program, at a failed build here, leaves
  # nothing in TMPDIR.
  passo "a failed build leaves nothing in TMPDIR"
  mkdir -p "$work/tmp-falha"
  printf 'nao compila\n' >"$arvore/src/linhas.h"
  TMPDIR=$work/tmp-falha "$lumora" slice "$fala" >/dev/null 2>"$work/erro"
  status=$?
  [ $status -eq 1 ] && grep -q '^lumora: build failed in ' "$work/erro" ||
    falha "a source that does not compile: status $status: $(cat "$work/erro")"
  deixou=$(find "$work/tmp-falha" -mindepth 1)
  [ -z "$deixou" ] || falha "a failed build left $deixou"
  printf '#define LUMORA_LINHAS 6\n' >"$arvore/src/linhas.h"

  # The terminal's signal goes to the foreground process group: the command's
  # own; the program under `timeout` is in a group of its own, which only the
  # command can reach. It ends with the command and by the same signal, and
  # leaves nothing in TMPDIR. The command starts in a session of its own,
  # with the signals a terminal's shell would leave it (a script's
  # background job ignores SIGINT).
  local par sinal numero grupo
  for par in INT:130 TERM:143 HUP:129; do
    sinal=${par%:*} numero=${par#*:}
    passo "SIG$sinal to the command's process group while its program runs"
    mkdir -p "$work/tmp-$sinal"
    rm -f "$arvore/segura.wav.rodando"
    : >"$arvore/segura.wav.segura"
    TMPDIR=$work/tmp-$sinal setsid env --default-signal=INT,TERM,HUP "$lumora" slice "$arvore/segura.wav" \
      >"$work/saida.sinal" 2>"$work/erro.sinal" &
    grupo=$!
    # Should the command not stop its program, the program is let go after a
    # while, so that the case fails by its status instead of by the test's
    # time limit.
    (exec >/dev/null 2>&1; sleep 100; : >"$work/vigia"; rm -f "$arvore/segura.wav.segura") &
    local vigia=$!
    if espera "SIG$sinal: the slice ended before its program ran: $(cat "$work/erro.sinal")" $grupo \
      test -e "$arvore/segura.wav.rodando"; then
      kill -s "$sinal" -- -"$grupo"
    fi
    wait $grupo
    status=$?
    kill $vigia 2>/dev/null
    wait $vigia 2>/dev/null
    [ $status -eq "$numero" ] || falha "SIG$sinal: status $status (wanted $numero): $(cat "$work/erro.sinal")"
    [ ! -e "$work/vigia" ] || falha "SIG$sinal: the command ended only when its program was let go after 100 s"
    rm -f "$work/vigia"
    # Nothing reads the held file once the command has ended, while it is
    # still held.
    printf '%s\n' "$arvore/segura.wav" "Z:${arvore//\//\\}\\segura.wav" >"$work/segura.padroes"
    deixou=$(grep -laFf "$work/segura.padroes" /proc/[0-9]*/cmdline 2>/dev/null)
    [ -z "$deixou" ] || falha "SIG$sinal: still running after the command: $deixou"
    rm -f "$arvore/segura.wav.segura"
    deixou=$(find "$work/tmp-$sinal" -mindepth 1)
    [ -z "$deixou" ] || falha "SIG$sinal: left $deixou"
  done

  ninguem_segura "at the end"
  # The tree's Wine server is ours: it goes with the tree.
  WINEPREFIX=$arvore/build/wineprefix TMPDIR=/tmp timeout 30 wineserver -k 2>/dev/null
  passo "done"
  [ $fail -eq 0 ] && echo "three calls at once build and set up once; a build waits for running slices and calls for it; a link finds its tree; the table and the picture arrive whole or not at all"
}

# `./lumora test` on a tree of a few files with a test in each suite: the
# verdict it ends with, and its status, when all pass, when a test of each
# tree fails, and when a tree's ctest fails without naming a test; and a
# test that saves a source and runs `./lumora slice` meanwhile, which must
# not wait for the suite that runs it.
caso_suite() {
  local arvore=$work/arvore
  fazer_arvore "$arvore" || return
  mkdir -p "$work/falso"
  # A ctest that fails in the native tree without running a test.
  printf '#!/bin/sh\ncase $PWD in */native) exit 8 ;; esac\nexec %q "$@"\n' "$(command -v ctest)" >"$work/falso/ctest"
  chmod +x "$work/falso/ctest"
  local caso falhar caminho esperado verdito status ultima
  while IFS='|' read -r caso falhar caminho esperado verdito; do
    [ -n "$caso" ] || continue
    passo "./lumora test: $caso"
    rm -f "$arvore"/falhar-*
    for f in $falhar; do : >"$arvore/falhar-$f"; done
    rm -f "$arvore/tmpdir-visto"
    mkdir -p "$work/tmp-suite"
    (cd "$arvore" && PATH=$caminho$PATH TMPDIR=$work/tmp-suite ./lumora test) >"$work/saida" 2>"$work/erro"
    status=$?
    # The suite's tests, and the slices they run, get the caller's TMPDIR.
    [ "$(cat "$arvore/tmpdir-visto" 2>/dev/null)" = "$work/tmp-suite" ] ||
      falha "./lumora test, $caso: its test saw TMPDIR=$(cat "$arvore/tmpdir-visto" 2>/dev/null)"
    ultima=$(tail -n 1 "$work/erro")
    [ $status -eq "$esperado" ] && [ "$ultima" = "$verdito" ] ||
      falha "./lumora test, $caso: status $status (wanted $esperado), last line '$ultima' (wanted '$verdito'): $(tail -n 30 "$work/saida" "$work/erro")"
  done <<EOF_CASES
all pass, a source saved while a test slices|||0|lumora: all tests passed
a test fails in each tree|win64 native||1|lumora: failed: win64/escolha native/escolha
the native ctest fails naming no test||$work/falso:|1|lumora: failed: native
EOF_CASES
  WINEPREFIX=$arvore/build/wineprefix TMPDIR=/tmp timeout 30 wineserver -k 2>/dev/null
  WINEPREFIX=$arvore/build/wineprefix-test TMPDIR=/tmp timeout 30 wineserver -k 2>/dev/null
  passo "done"
  [ $fail -eq 0 ] && echo "./lumora test ends with its verdict and status, and its own tests' slices run what it built"
}

case $caso in
  tmpdir) caso_tmpdir ;;
  paralelo) caso_paralelo ;;
  suite) caso_suite ;;
  *) echo "unknown case $caso"; exit 2 ;;
esac
[ $fail -eq 0 ] && rm -rf "$work"
exit $fail
