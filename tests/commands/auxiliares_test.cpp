// The helpers the command groups share: the position order and the extent of
// the selected items.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/comandos_teste.h"

namespace {

using Auxiliares = ComandosTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// std::sort relies on a strict weak order; a plain `<` loses it with NaN.
TEST(PosicaoAntes, IsAStrictWeakOrderEvenWithNaN) {
  const std::vector<double> valores = {kNaN, -1.0, 0.0, 2.5, kNaN, 1e18, -0.0};
  auto equivalentes = [](double a, double b) { return !PosicaoAntes(a, b) && !PosicaoAntes(b, a); };
  for (double a : valores) {
    EXPECT_FALSE(PosicaoAntes(a, a));
    for (double b : valores) {
      if (PosicaoAntes(a, b)) {
        EXPECT_FALSE(PosicaoAntes(b, a));
      }
      for (double c : valores) {
        if (PosicaoAntes(a, b) && PosicaoAntes(b, c)) {
          EXPECT_TRUE(PosicaoAntes(a, c));
        }
        if (equivalentes(a, b) && equivalentes(b, c)) {
          EXPECT_TRUE(equivalentes(a, c));
        }
      }
    }
  }
  EXPECT_TRUE(PosicaoAntes(1e18, kNaN));
  EXPECT_FALSE(PosicaoAntes(kNaN, -1.0));
}

// Enough items that the sort partitions rather than inserts, where a broken
// order reads past the array.
TEST_F(Auxiliares, OrdenarItensPorPosicaoPutsNaNPositionsLast) {
  auto faixa = host.AddTrack();
  std::vector<MediaItem*> itens;
  for (int i = 0; i < 40; ++i) {
    auto item = faixa.Item(static_cast<double>((i * 17) % 40), 0.5);
    if (i % 5 == 0) item.Set("D_POSITION", kNaN);
    itens.push_back(item);
  }

  Call("OrdenarItensPorPosicao", [&] { OrdenarItensPorPosicao(itens); });

  ASSERT_EQ(itens.size(), 40u);
  std::vector<double> posicoes;
  for (MediaItem* item : itens) posicoes.push_back(host.ItemOf(item).position);
  for (std::size_t k = 0; k < 32; ++k) EXPECT_FALSE(std::isnan(posicoes[k])) << k;
  for (std::size_t k = 32; k < 40; ++k) EXPECT_TRUE(std::isnan(posicoes[k])) << k;
  for (std::size_t k = 1; k < 32; ++k) EXPECT_LT(posicoes[k - 1], posicoes[k]) << k;
}

TEST_F(Auxiliares, ExtensaoItensSelecionadosSpansEarliestStartToLatestEnd) {
  host.AddTrack().Item(4.0, 1.0).Selected();
  host.AddTrack().Item(2.0, 0.5).Selected();
  host.Track(1).Item(3.0, 4.0).Selected();
  double inicio = -1.0;
  double fim = -1.0;
  Call("ExtensaoItensSelecionados", [&] { ExtensaoItensSelecionados(3, inicio, fim); });
  EXPECT_EQ(inicio, 2.0);
  EXPECT_EQ(fim, 7.0);
  Call("ExtensaoItensSelecionados", [&] { ExtensaoItensSelecionados(0, inicio, fim); });
  EXPECT_EQ(inicio, 1e18);
  EXPECT_EQ(fim, 0.0);
}

}  // namespace
