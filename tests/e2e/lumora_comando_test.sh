#!/usr/bin/env bash
# ./lumora as users run it: with a temporary folder it cannot use, several at
# once on a tree whose sources just changed, and through a link from another
# folder.
#   lumora_comando_test.sh tmpdir   ROOT WORK
#   lumora_comando_test.sh paralelo ROOT WORK
set -u
caso=$1 root=$2 work=$3
fail=0
falha() { echo "FAIL: $*"; fail=1; }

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
# neither the folder, nor the working folder, nor / gain a file.
caso_tmpdir() {
  . "$(dirname "$0")/comum.sh"
  local antes_raiz
  antes_raiz=$(ls -A /)
  mkdir -p "$work/aqui" "$work/so-leitura"
  local casos=(
    # command|TMPDIR|how it is run|the reason
    "slice|$work/nao-existe|direto|No such file or directory"
    "slice|$work/so-leitura|sem_escrita|"
    "slice|$root/README.md|direto|Not a directory"
    "panel|$work/nao-existe|direto|No such file or directory"
    "panel|$work/so-leitura|sem_escrita|"
  )
  local c comando tmp modo razao args saida erro status deixou
  for c in "${casos[@]}"; do
    IFS='|' read -r comando tmp modo razao <<<"$c"
    passo "$comando, TMPDIR=$tmp ($modo)"
    case $comando in
      slice) args=(slice "$root/examples/fala.wav") ;;
      panel) args=(panel --png "$work/aqui/painel.png") ;;
    esac
    local correr=(env TMPDIR="$tmp" "$root/lumora" "${args[@]}")
    [ "$modo" = direto ] || correr=(sem_escrita "$tmp" "${correr[@]}")
    saida=$(cd "$work/aqui" && "${correr[@]}" 2>"$work/erro")
    status=$?
    erro=$(cat "$work/erro")
    [ $status -eq 1 ] || falha "$comando, TMPDIR=$tmp: status $status (wanted 1)"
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
  [ $fail -eq 0 ] && echo "an unusable TMPDIR is named and nothing is written"
}

# In a copy of the tree, so its builds never touch the suite's own: three
# first calls at once (configure, build, Wine prefix), then three at once
# after headers of the module and of the simulated host changed. Each waits
# for the one that builds, and every call gives the whole table.
caso_paralelo() {
  local copia=$work/lumora
  mkdir -p "$copia"
  tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$copia" -xf - || { falha "cannot copy the tree"; return; }
  export LUMORA_JOBS=${LUMORA_JOBS:-2}
  local fala=$copia/examples/fala.wav

  tres_de_uma_vez() { # what
    local i pids=() status
    for i in 1 2 3; do
      "$copia/lumora" slice "$fala" >"$work/saida.$i" 2>"$work/erro.$i" &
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
  mesma_tabela() { # what
    local i
    for i in 1 2 3; do
      cmp -s "$work/saida.$i" "$work/tabela" || falha "$1, call $i: another table: $(head -3 "$work/saida.$i")"
    done
    ! grep -v '^lumora: \|item(s) kept' "$work/erros" | grep . || falha "$1: other messages (above)"
  }

  tres_de_uma_vez "first calls"
  uma_vez "first calls" "lumora: win64: configuring"
  uma_vez "first calls" "lumora: win64 build"
  uma_vez "first calls" "lumora: preparing the Wine prefix build/wineprefix"
  "$copia/lumora" slice "$fala" >"$work/tabela" 2>"$work/erro" || falha "a call alone: $(cat "$work/erro")"
  grep -q $'^1\t' "$work/tabela" || falha "a call alone gave no table: $(cat "$work/tabela" "$work/erro")"
  mesma_tabela "first calls"

  touch "$copia/src/core/log.h" "$copia/hostsim/src/vararg.h"
  tres_de_uma_vez "after a change"
  uma_vez "after a change" "lumora: win64 build"
  mesma_tabela "after a change"

  # Through a link, from a folder where the command has never been: the
  # repository is the one the link leads to, and nothing lands beside the
  # link or in the working folder.
  mkdir -p "$work/bin" "$work/noutro" "$work/elos"
  ln -s "$copia/lumora" "$work/bin/lumora"
  ln -s ../bin/lumora "$work/elos/lumora"
  local elo deixou
  for elo in "$work/bin/lumora" "$work/elos/lumora"; do
    (cd "$work/noutro" && "$elo" slice ../lumora/examples/fala.wav) >"$work/saida.1" 2>"$work/erro" ||
      falha "through $elo: $(cat "$work/erro")"
    cmp -s "$work/saida.1" "$work/tabela" || falha "through $elo: another table: $(head -3 "$work/saida.1")"
    deixou=$(find "$work/bin" "$work/noutro" "$work/elos" -mindepth 1 ! -name lumora)
    [ -z "$deixou" ] || falha "through $elo: left $deixou"
  done

  # The copy's Wine server is ours: it goes with the copy.
  WINEPREFIX=$copia/build/wineprefix timeout 30 wineserver -k 2>/dev/null
  [ $fail -eq 0 ] && echo "three calls at once build and set up once; a link finds its tree"
}

case $caso in
  tmpdir) caso_tmpdir ;;
  paralelo) caso_paralelo ;;
  *) echo "unknown case $caso"; exit 2 ;;
esac
[ $fail -eq 0 ] && rm -rf "$work"
exit $fail
