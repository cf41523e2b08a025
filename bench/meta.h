// The benchmarks' output as `./lumora bench` reads it back, through a pipe,
// to list the goals missed on its last line. A goal's line ends in one form:
//   ... (goal NAME: CONDITION): ok
//   ... (goal NAME: CONDITION): missed
// A missed goal is reported, not failed: the benchmark still exits with 0.
#pragma once

#include <cstdarg>
#include <cstdio>

// CONDITION is a printf format with its arguments.
__attribute__((format(printf, 3, 4))) inline void Meta(const char* nome, bool cumprida,
                                                       const char* condicao, ...) {
  std::printf(" (goal %s: ", nome);
  va_list argumentos;
  va_start(argumentos, condicao);
  std::vprintf(condicao, argumentos);
  va_end(argumentos);
  std::printf("): %s\n", cumprida ? "ok" : "missed");
}

// Line by line into the pipe as well, so a long run shows each row as it
// comes; before the first line.
inline void SaidaPorLinha() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }
