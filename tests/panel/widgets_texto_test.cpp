// The widgets with real text, under Wine: measuring, label fitting, the status
// line, and a golden picture of a few widgets.
//
// The golden picture depends on the face that stands in for "Segoe UI": the
// test prefix replaces it with Liberation Sans. LUMORA_ATUALIZAR_GOLDEN=1
// rewrites the picture instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "lice/lice_win32.h"
#include "lice/pixels.h"
#include "panel/widgets.h"

namespace {

constexpr LICE_pixel kPagina = 0xFF0D0D0F;

// A path below the source tree, in a form the Windows runtime opens.
std::string NoFonte(const std::string& relativo) {
  const char* raiz = std::getenv("LUMORA_SOURCE_DIR");
  std::string caminho = std::string(raiz ? raiz : ".") + "/" + relativo;
  if (!caminho.empty() && caminho[0] == '/') caminho = "Z:" + caminho;
  for (char& c : caminho)
    if (c == '/') c = '\\';
  return caminho;
}

SIZE Medida(const char* face, const char* texto) {
  HFONT fonte = CreateFontA(-15, 0, 0, 0, 600, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ antiga = SelectObject(dc, fonte);
  SIZE medida = {};
  GetTextExtentPoint32A(dc, texto, int(std::strlen(texto)), &medida);
  SelectObject(dc, antiga);
  DeleteDC(dc);
  DeleteObject(fonte);
  return medida;
}

TEST(WidgetsTexto, SegoeUiEhSubstituidaPelaFaceFixadaNoPrefixo) {
  const char* amostra = "AUTO FATIADOR 0123456789 abcdefghijklmnopqrstuvwxyz";
  const SIZE segoe = Medida("Segoe UI", amostra), liberation = Medida("Liberation Sans", amostra);
  EXPECT_TRUE(segoe.cx == liberation.cx && segoe.cy == liberation.cy)
      << "the Wine prefix must replace \"Segoe UI\" with Liberation Sans "
         "(HKCU\\Software\\Wine\\Fonts\\Replacements) for the golden picture";
  EXPECT_NE(Medida("Tahoma", amostra).cx, liberation.cx) << "the faces are told apart";
}

TEST(WidgetsTexto, LarguraCresceComOTamanho) {
  EXPECT_EQ(LarguraTexto("", 12), 0);
  int anterior = 0;
  for (int tamanho = 9; tamanho <= 16; ++tamanho) {
    const int largura = LarguraTexto("AUTO FATIADOR", tamanho);
    EXPECT_GT(largura, anterior) << tamanho;
    anterior = largura;
  }
  EXPECT_EQ(LarguraTexto("AB", 14), LarguraTexto("A", 14) + LarguraTexto("B", 14));
}

TEST(WidgetsTexto, FontesPorTamanhoNasVagasDeUmASessentaETres) {
  // Slot 63 is first asked for at 200 pixels: its font keeps that height.
  LICE_CachedFont* grande = ObterFonte(200);
  EXPECT_EQ(grande, CacheFontes[63]);
  EXPECT_EQ(ObterFonte(63), grande);
  EXPECT_EQ(ObterFonte(64), grande);
  EXPECT_GT(LarguraTexto("MMMM", 63), 2 * LarguraTexto("MMMM", 62));

  EXPECT_EQ(ObterFonte(0), ObterFonte(1));
  EXPECT_EQ(ObterFonte(-7), CacheFontes[1]);
  EXPECT_EQ(CacheFontes[0], nullptr);
  EXPECT_EQ(ObterFonte(12), ObterFonte(12));
}

// The label's own pixels: the button drawn with it, against the same button
// drawn without it.
Box TintaDoRotulo(int w, int h, const char* rotulo, const char* icone) {
  EstadoMouse longe;
  LICE_MemBitmap com(w + 20, h + 20), sem(w + 20, h + 20);
  LICE_Clear(&com, kPagina);
  LICE_Clear(&sem, kPagina);
  Botao(&com, &longe, 10, 10, w, h, rotulo, 42, 50, 58, icone, false, false, nullptr);
  Botao(&sem, &longe, 10, 10, w, h, nullptr, 42, 50, 58, icone, false, false, nullptr);
  return ChangedBox(Snapshot(sem), com);
}

TEST(WidgetsTexto, RotuloLongoDiminuiAteCaberNoBotao) {
  // A button just wide enough for the label at 12 starts it at 14 or 15.
  const char* rotulo = "S. FLOW TOTAL";
  const int w = LarguraTexto(rotulo, 12) + 6;
  ASSERT_GE(TamanhoRotulo(w), 14);
  ASSERT_GT(LarguraTexto(rotulo, 13), w - 6);
  const Box tinta = TintaDoRotulo(w, 36, rotulo, nullptr);
  EXPECT_GE(tinta.x0, 10);
  EXPECT_LE(tinta.x1, 10 + w - 1);
  // The ink spans the width measured at 12, not at 13.
  EXPECT_NEAR(tinta.x1 - tinta.x0 + 1, LarguraTexto(rotulo, 12), 3);
  EXPECT_LT(tinta.x1 - tinta.x0 + 1, LarguraTexto(rotulo, 13) - 1);
}

TEST(WidgetsTexto, RotuloQueNaoCabeEmNoveEhCortadoNoBotao) {
  const char* rotulo = "RENDERIZA PROJETO INTEIRO";
  ASSERT_GT(LarguraTexto(rotulo, 9), 35 - 6);
  const Box tinta = TintaDoRotulo(35, 36, rotulo, nullptr);
  EXPECT_EQ(tinta.x0, 10);
  EXPECT_EQ(tinta.x1, 10 + 35 - 1);
}

TEST(WidgetsTexto, RotuloAoLadoDoIconeCentradoComEle) {
  // An unknown icon keeps its room, so the label's pixels stand alone.
  const Box tinta = TintaDoRotulo(152, 36, "GRAVAR", "nada");
  const float s = 36 * 0.45f;
  const int tx = int(10 + (152 - (6 + s + LarguraTexto("GRAVAR", 15))) / 2 + s + 6);
  EXPECT_NEAR(tinta.x0, tx, 2);
  EXPECT_LE(tinta.x1, tx + LarguraTexto("GRAVAR", 15) + 3);
}

// Pixels of the brightest text pixel: stems of the glyphs are fully covered
// and carry the text colour itself.
LICE_pixel PixelMaisClaro(LICE_IBitmap& bm, int x0, int y0, int x1, int y1) {
  LICE_pixel melhor = 0;
  int soma = -1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const LICE_pixel p = PixelAt(bm, x, y);
      const int s = LICE_GETR(p) + LICE_GETG(p) + LICE_GETB(p);
      if (s > soma) {
        soma = s;
        melhor = p;
      }
    }
  return melhor;
}

// The text's pixels inside the status bar drawn at (8, 3), 304 wide.
Box TintaNaBarra(LICE_IBitmap& bm) {
  Box b{1 << 30, 1 << 30, -1, -1};
  for (int y = 4; y <= 24; ++y)
    for (int x = 9; x <= 310; ++x)
      if (PixelAt(bm, x, y) != 0xFF141417) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

struct CasoStatus {
  const char* texto;
  const char* mostrado;
  LICE_pixel cor;  // the colour's alpha byte does not fade the text
};

TEST(WidgetsTexto, LinhaDeStatusMostraMensagemOuPainelPronto) {
  const CasoStatus casos[] = {
      {"Executado: MuteClip", "i  Executado: MuteClip", 0x4CA6F2},
      {nullptr, "PAINEL PRONTO", 0x808C99},
      {"", "PAINEL PRONTO", 0x808C99},
  };
  for (const CasoStatus& c : casos) {
    LICE_MemBitmap bm(320, 30);
    LICE_Clear(&bm, kPagina);
    DesenharBarraStatus(&bm, 8, 3, 304, c.texto);
    EXPECT_EQ(PixelMaisClaro(bm, 9, 4, 310, 24) & 0xFFFFFF, c.cor) << c.mostrado;
    // From 8 pixels into the bar, as wide as the text shown, inside the bar.
    const Box tinta = TintaNaBarra(bm);
    EXPECT_GE(tinta.x0, 16) << c.mostrado;
    EXPECT_LE(tinta.x0, 18) << c.mostrado;
    EXPECT_NEAR(tinta.x1 - 16 + 1, LarguraTexto(c.mostrado, 12), 3) << c.mostrado;
    EXPECT_GE(tinta.y0, 5) << c.mostrado;
    EXPECT_LE(tinta.y1, 23) << c.mostrado;
  }
}

// --- Golden picture ---------------------------------------------------------------

constexpr int kLargura = 164, kAltura = 144;

void DesenharAmostra(LICE_IBitmap* bm) {
  LICE_Clear(bm, kPagina);
  EstadoMouse longe;
  EstadoMouse segurando;  // over "PARTIR", left button held
  segurando.x = 30;
  segurando.y = 80;
  segurando.esquerdoPressionado = true;
  EstadoMouse sobre;  // over the light swatch
  sobre.x = 60;
  sobre.y = 120;

  DesenharBarraStatus(bm, 4, 3, 156, "Executado: MuteClip");
  Botao(bm, &longe, 4, 28, 156, 32, "GRAVAR", 95, 38, 38, "rec", false, false, nullptr);
  Botao(bm, &segurando, 4, 64, 74, 36, "PARTIR", 110, 60, 135, nullptr, false, false, nullptr);
  Botao(bm, &longe, 82, 64, 35, 36, nullptr, 42, 50, 58, "zoom_all", true, false, nullptr);
  Botao(bm, &longe, 121, 64, 35, 36, nullptr, 25, 25, 28, "clear", false, false, nullptr);
  Botao(bm, &longe, 4, 104, 35, 36, "DEL", 105, 35, 40, nullptr, false, false, nullptr);
  Botao(bm, &sobre, 43, 104, 35, 36, nullptr, 250, 206, 205, "end", false, false, nullptr);
  const char* agarre = "bloco";
  EstadoMouse arrastando;
  arrastando.x = 120;
  arrastando.y = 120;
  arrastando.esquerdoPressionado = arrastando.esquerdoAnterior = true;
  BotaoSlider(bm, &arrastando, "bloco", &agarre, 82, 104, 78, 36, "55 ms", 190, 95, 40, 55.0f, 0.0f,
              100.0f, false, nullptr);
}

bool LerPam(const std::string& caminho, std::vector<LICE_pixel>& pixels, int& w, int& h) {
  std::FILE* f = std::fopen(caminho.c_str(), "rb");
  if (!f) return false;
  int profundidade = 0, maximo = 0;
  char tipo[32] = {};
  const bool cabecalho =
      std::fscanf(f, "P7 WIDTH %d HEIGHT %d DEPTH %d MAXVAL %d TUPLTYPE %31s ENDHDR", &w, &h,
                  &profundidade, &maximo, tipo) == 5 &&
      std::fgetc(f) == '\n' && profundidade == 4 && maximo == 255 && w > 0 && h > 0;
  if (!cabecalho) {
    std::fclose(f);
    return false;
  }
  pixels.assign(std::size_t(w) * std::size_t(h), 0);
  unsigned char rgba[4];
  for (LICE_pixel& p : pixels) {
    if (std::fread(rgba, 1, 4, f) != 4) {
      std::fclose(f);
      return false;
    }
    p = LICE_RGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  std::fclose(f);
  return true;
}

bool GravarPam(const std::string& caminho, LICE_IBitmap& bm) {
  std::FILE* f = std::fopen(caminho.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
               bm.getWidth(), bm.getHeight());
  for (LICE_pixel p : Snapshot(bm)) {
    const unsigned char rgba[4] = {(unsigned char)LICE_GETR(p), (unsigned char)LICE_GETG(p),
                                   (unsigned char)LICE_GETB(p), (unsigned char)LICE_GETA(p)};
    std::fwrite(rgba, 1, 4, f);
  }
  return std::fclose(f) == 0;
}

TEST(WidgetsTexto, AmostraDeWidgetsIgualAImagemDeReferencia) {
  LICE_SysBitmap bm(kLargura, kAltura);
  DesenharAmostra(&bm);
  const std::string caminho = NoFonte("tests/panel/widgets_referencia.pam");
  const char* atualizar = std::getenv("LUMORA_ATUALIZAR_GOLDEN");
  if (atualizar && *atualizar == '1') {
    ASSERT_TRUE(GravarPam(caminho, bm)) << caminho;
    GTEST_SKIP() << "golden picture rewritten: " << caminho;
  }
  std::vector<LICE_pixel> esperado;
  int w = 0, h = 0;
  ASSERT_TRUE(LerPam(caminho, esperado, w, h)) << "cannot read " << caminho;
  ASSERT_EQ(w, kLargura);
  ASSERT_EQ(h, kAltura);
  const auto obtido = Snapshot(bm);
  std::ostringstream relato;
  int diferentes = 0;
  for (std::size_t i = 0; i < obtido.size(); ++i) {
    if (obtido[i] == esperado[i]) continue;
    if (++diferentes <= 10)
      relato << "  (" << i % kLargura << "," << i / kLargura << "): 0x" << std::hex << obtido[i]
             << ", expected 0x" << esperado[i] << std::dec << "\n";
  }
  EXPECT_EQ(diferentes, 0) << diferentes << " pixels differ from " << caminho << ", the first:\n"
                           << relato.str();
}

}  // namespace
