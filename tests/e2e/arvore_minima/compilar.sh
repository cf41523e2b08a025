#!/usr/bin/env bash
# compilar.sh ROOT COMPILER ARGS...: runs the compile. When ROOT holds
# durante.h and the compile is the module's, the header is saved over
# src/linhas.h while the compile that read the old one has yet to write its
# object: the object ends up no older than a header it was not built from.
raiz=$1
shift
"$@" || exit
[ -f "$raiz/durante.h" ] && [[ " $* " == *"/modulo.cpp "* ]] || exit 0
objeto= anterior=
for a; do
  [ "$anterior" != -o ] || objeto=$a
  anterior=$a
done
mv -f "$raiz/durante.h" "$raiz/src/linhas.h" && touch "$raiz/src/linhas.h" && touch "$objeto"
