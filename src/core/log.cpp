#include "core/log.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

#include "core/api_host.h"
#include "platform/arquivo.h"

namespace {

void EscreverLinha(const char* mensagem) {
  // The folder is asked for again at every line, as the host may report a
  // different one than at load.
  const char* pasta = GetResourcePath();
  std::string caminho = pasta ? pasta : "";
  caminho += "\\lumora_extension_log.txt";
  std::FILE* f = AbrirArquivoHost(caminho, "a");
  if (!f) return;
  std::time_t agora = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &agora);
#else
  localtime_r(&agora, &local);
#endif
  char quando[32];
  std::strftime(quando, sizeof quando, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(f, "[%s] %s\n", quando, mensagem ? mensagem : "");
  std::fclose(f);
}

}  // namespace

void EscreverLog(const char* mensagem) {
  try {
    EscreverLinha(mensagem);
  } catch (const std::exception&) {
    // No memory for the path: the line is dropped like one whose file cannot
    // be opened.
  }
}
