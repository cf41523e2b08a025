#include "panel/moldura.h"

#include <cstdarg>
#include <cstdio>
#include <new>

char MensagemStatus[TamanhoMensagemStatus] = "";

void EscreverStatus(const char* formato, ...) {
  va_list argumentos;
  va_start(argumentos, formato);
  std::vsnprintf(MensagemStatus, sizeof MensagemStatus, formato, argumentos);
  va_end(argumentos);
}

const char* TextoBarraStatus(const char* dicaHover) {
  if (dicaHover) return dicaHover;
  return MensagemStatus[0] ? MensagemStatus : nullptr;
}

bool PrepararBufferPainel(HWND janela) {
  RECT cliente = {};
  GetClientRect(janela, &cliente);
  if (!BufferPainel) BufferPainel = new (std::nothrow) LICE_SysBitmap(0, 0);
  if (!BufferPainel) return false;
  BufferPainel->resize(cliente.right - cliente.left, cliente.bottom - cliente.top);
  LICE_Clear(BufferPainel, CorFundoPagina);
  return true;
}
