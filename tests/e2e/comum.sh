# What the suite's shell tests share; sourced.

# Names the step about to run, on standard output as it starts: a test that
# ctest stops at its time limit shows there where it stood.
passo() { printf -- '-- %s\n' "$*"; }

