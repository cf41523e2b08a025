// A folder of a test's own under the system's temporary folder, removed with
// all it holds when the test is done (header-only: the Windows suite links no
// test support library beside the real DLL).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class PastaTemporaria {
 public:
  // A random suffix keeps apart the tests that ctest runs side by side.
  explicit PastaTemporaria(const std::string& prefixo)
      : caminho_(std::filesystem::temp_directory_path() /
                 (prefixo + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(caminho_);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  ~PastaTemporaria() {
    std::error_code ignorado;
    std::filesystem::remove_all(caminho_, ignorado);
  }

  const std::filesystem::path& Caminho() const { return caminho_; }

  // Writes `bytes` as they are into `nome` inside the folder.
  std::filesystem::path Escrever(const std::filesystem::path& nome, const std::string& bytes) const {
    const std::filesystem::path arquivo = caminho_ / nome;
    std::ofstream(arquivo, std::ios::binary) << bytes;
    return arquivo;
  }

 private:
  std::filesystem::path caminho_;
};

// The whole of a text file; empty when it cannot be read.
inline std::string LerArquivo(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
