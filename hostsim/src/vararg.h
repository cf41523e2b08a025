// The host's vararg convention for calling an extension's API function from a
// script, shared by the script engine and the tests' direct calls.
#pragma once

#include <string>

namespace hostsim::detail {

// A definition type as the convention passes it: 'b' bool, 'i' int, 'd'
// double, 'v' void (results only), '?' a type the simulated host does not model.
char VarargCode(const std::string& type);

// Calls `vararg` with `count` arguments coded by `codes` (bools and ints given
// as whole numbers), and answers the result coded by `result` as a number
// (void: 0). `doubles` and `arglist` are the caller's scratch of count + 1
// slots each, so a caller that cannot run destructors can lend its own.
double CallVararg(void* vararg, char result, const char* codes, int count, const double* args,
                  double* doubles, void** arglist);

}  // namespace hostsim::detail
