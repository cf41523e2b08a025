#!/usr/bin/env bash
# fatia.sh ROOT: the module's source saved, then a slice of the tree's file.
set -u
printf '%s' "${TMPDIR-}" >"$1/tmpdir-visto"
touch "$1/src/modulo.cpp"
saida=$("$1/lumora" slice "$1/fala.wav") || { echo "slice: status $?"; exit 1; }
[ "$(grep -c $'^1\t' <<<"$saida")" -ge 1 ] || { echo "slice: no table: $saida"; exit 1; }
