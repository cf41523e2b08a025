// The slice command's options, read from the command line as UTF-8 text. Kept
// apart from the Windows program so the same rules run in the native suite.
#pragma once

#include <string>
#include <vector>

struct OpcoesFatiar {
  std::string dll;
  std::string arquivo;
  double thresholdDb = -37.0;
  int blocoMs = 55;
  bool fecharLacunas = true;  // as the panel starts
};

// Reads the arguments after "slice". On refusal returns false and puts in `erro`
// what is wrong, naming the option or the argument and the reason, for example
// "--bloco-ms 5.5: not a whole number". Every value that passes is finite and
// fits its type, so nothing later converts it blindly.
bool LerOpcoesFatiar(const std::vector<std::string>& args, OpcoesFatiar& o, std::string& erro);
