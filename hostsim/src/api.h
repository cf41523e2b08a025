// The 77 host functions, declared from the module's own list so their shapes
// cannot drift from the slots they fill. They live in a namespace of their own:
// the module's slots carry the same global names and both are linked into the
// native test programs.
#pragma once

#include "core/funcoes_host.h"

namespace hostsim::api {

#define HOSTSIM_DECLARE_API(ret, name, params) ret name params;
LUMORA_FUNCOES_HOST(HOSTSIM_DECLARE_API)
#undef HOSTSIM_DECLARE_API

}  // namespace hostsim::api
