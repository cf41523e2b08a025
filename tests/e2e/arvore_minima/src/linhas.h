// How many rows the module's table has: the test rewrites this header to
// change the module.
#define LUMORA_LINHAS 3
