#!/usr/bin/env bash
# The shipped DLL must export exactly the four entry points by their plain
# names, and import nothing but Windows system libraries (the C++ runtime is
# linked in), or it would not load on a machine without mingw's DLLs. It
# carries no debug data, which stays in the file its debug link names.
#   verificar_dll.sh DLL DEBUG_FILE
set -u
dll=$1 debug=$2
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll") || { echo "cannot read $dll"; exit 1; }
fail=0

file_format=$(printf '%s\n' "$dump" | sed -n 's/.*file format \(.*\)/\1/p' | head -1)
if [ "$file_format" != "pei-x86-64" ]; then
  echo "not a PE32+ x86-64 image: $file_format"; fail=1
fi
printf '%s\n' "$dump" | grep -q 'DLL' || { echo "not a DLL"; fail=1; }

exports=$(printf '%s\n' "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^\s*\[ *[0-9]*\] \(.*\)$/\1/p' | sort | tr '\n' ' ')
want="Lumora_AbrirPainel Lumora_AutoSplit Lumora_Teste ReaperPluginEntry "
if [ "$exports" != "$want" ]; then
  echo "exports: '$exports'"; echo "wanted:  '$want'"; fail=1
fi

allowed='^(KERNEL32|USER32|GDI32|msvcrt|ADVAPI32|SHELL32|COMCTL32|COMDLG32|OLE32|SHLWAPI|UxTheme)\.dll$'
while read -r name; do
  if ! printf '%s\n' "$name" | grep -Eiq "$allowed"; then
    echo "imports a non-system library: $name"; fail=1
  fi
done < <(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p')

sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}'; }
debug_sections=$(sections "$dll" | grep '^\.debug_' | tr '\n' ' ')
[ -z "$debug_sections" ] || { echo "carries debug data: $debug_sections"; fail=1; }
sections "$dll" | grep -qx '\.gnu_debuglink' || { echo "names no debug file (.gnu_debuglink)"; fail=1; }
sections "$debug" 2>/dev/null | grep -qx '\.debug_info' || { echo "no debug data in $debug"; fail=1; }

[ $fail -eq 0 ] && echo "exports and imports as shipped, debug data apart"
exit $fail
