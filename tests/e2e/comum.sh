# What the suite's shell tests share; sourced.

# Names the step about to run, on standard output as it starts: a test that
# ctest stops at its time limit shows there where it stood.
passo() { printf -- '-- %s\n' "$*"; }

# Wine starts a prefix's services (services.exe, rpcss, plugplay, winedevice)
# with its first program and stops them when its last program ends, so a test
# that runs its programs one after another would pay that start, seconds on a
# busy machine, for each. This keeps them up for as long as this shell runs:
# an idle cmd.exe reading a pipe, made in FOLDER, whose one writer is a
# process that the kernel stops when this shell ends, however it ends (its
# parent-death signal); the pipe's end ends cmd.exe. The writer gives up
# after an hour in any case.
manter_wine() { # WINE_RUN FOLDER (in the prefix of LUMORA_WINEPREFIX)
  local fila
  fila=$(mktemp -u "$2/manter-wine.XXXXXX") && mkfifo "$fila" || return 1
  "$1" cmd /c "set /p x=" <"$fila" >/dev/null 2>&1 &
  setpriv --pdeathsig KILL -- sleep 3600 >"$fila" 2>/dev/null </dev/null &
}
