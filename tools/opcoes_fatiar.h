// The slice command's options, read from the command line as UTF-8 text. Kept
// apart from the Windows program so the same rules run in the native suite.
#pragma once

#include <string>
#include <vector>

struct OpcoesFatiar {
  std::string dll;
  std::string arquivo;
  // How messages name the file: as the user typed it, which ./lumora hands on
  // with --nome when it opens the file under another name.
  std::string nome;
  double thresholdDb = -37.0;
  int blocoMs = 55;
  bool fecharLacunas = true;  // as the panel starts
};

// Reads the arguments after "slice". "--opcao=valor" is read as "--opcao valor",
// and "--" ends the options. On refusal returns false and puts in `erro` what is
// wrong, naming the option or the argument and the reason, for example
// "--bloco-ms 5.5: not a whole number". Every value that passes is finite and
// fits its type, so nothing later converts it blindly.
bool LerOpcoesFatiar(const std::vector<std::string>& args, OpcoesFatiar& o, std::string& erro);

// A path as a message shows it: Wine's "Z:\dir\f.wav" for a Unix path, which
// only ./lumora or a test writes, goes back to "/dir/f.wav"; any other path as
// given.
std::string ParaMostrar(const std::string& caminho);

// A value as a message quotes it: as given, or '' when it is empty.
std::string Citado(const std::string& valor);
