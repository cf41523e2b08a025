// Gap-closing commands against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Lacunas = ComandosTest;
using Lista = std::vector<double>;

// The selected items as (start, length) pairs on one track, and the starts that track should hold
// afterwards, before the fixed item at 30.0.
struct CasoLacuna {
  const char* nome;
  std::vector<std::pair<double, double>> selecionados;  // on one track
  Lista depois;                                          // the track's starts
};
void PrintTo(const CasoLacuna& c, std::ostream* os) { *os << c.nome; }

class FechaLacunaTest : public ComandosTest, public ::testing::WithParamInterface<CasoLacuna> {};

// Each selected item after the first moves back to the end of the item before it; an item that
// already touches or overlaps that item keeps its place.
TEST_P(FechaLacunaTest, PullsEachItemBackToTheEndOfTheOneBefore) {
  const CasoLacuna& c = GetParam();
  auto faixa = host.AddTrack();
  for (auto [p, l] : c.selecionados) faixa.Item(p, l).Selected();
  faixa.Item(30.0, 1.0);  // not selected: stays
  const Estado antes = Guardar();

  Call("FechaLacuna", FechaLacuna);

  Lista esperado = c.depois;
  esperado.push_back(30.0);
  EXPECT_EQ(Posicoes(0), esperado);
  // Selection is kept: the moved items stay selected and the one at 30.0 stays unselected.
  for (const auto& i : host.Items(0)) EXPECT_EQ(i.selected, i.position != 30.0);
  EXPECT_TRUE(host.MessageBoxes().empty());
  // The refresh comes before the undo block closes.
  EXPECT_EQ(Chamadas({"UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"UpdateArrange", "Undo_EndBlock2 \"Fechar Lacunas\" -1"}));
  EsperarPassoUnico(antes, "Fechar Lacunas");
}

// twoItems: 3.0 moves to 0.0+2.0 = 2.0. severalGaps: 4.0 goes to 1.0+1.0 = 2.0, then 9.0 to
// 2.0+0.5 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Casos, FechaLacunaTest,
    ::testing::Values(
        CasoLacuna{"twoItems", {{0.0, 2.0}, {3.0, 1.0}}, {0.0, 2.0}},
        // The overlapping item stays and its own, earlier end is where the
        // next one goes.
        CasoLacuna{"containedLowersTheEnd", {{0.0, 2.0}, {1.0, 0.5}, {4.0, 1.0}}, {0.0, 1.0, 1.5}},
        CasoLacuna{"touchingStays", {{0.0, 2.0}, {2.0, 1.0}, {5.0, 1.0}}, {0.0, 2.0, 3.0}},
        CasoLacuna{"severalGaps", {{1.0, 1.0}, {4.0, 0.5}, {9.0, 2.0}}, {1.0, 2.0, 2.5}}),
    PeloNome());

// Two passes on a growing project: first with no item selected, then with one. The second pass
// expects two boxes in the record and checks only the last; neither pass leaves an undo step.
TEST_F(Lacunas, FechaLacunaNeedsTwoItems) {
  for (bool um : {false, true}) {
    hostsim::ItemRef item = host.AddTrack().Item(5.0, 1.0);
    if (um) item.Selected();
    const Estado antes = Guardar();
    host.ClearCalls();
    Call("FechaLacuna", FechaLacuna);
    EXPECT_EQ(host.MessageBoxes().size(), um ? 2u : 1u);
    EXPECT_EQ(host.MessageBoxes().back().text,
              "Selecione mais de 2 itens na mesma trilha para usar este script.");
    EXPECT_EQ(host.MessageBoxes().back().caption, "Erro");
    EXPECT_EQ(host.MessageBoxes().back().type, 0);
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_TRUE(host.UndoSteps().empty());
  }
}

// The refusal comes after the undo block opens: there is no refresh, but the block is still
// closed, leaving one step named "Fechar Lacuna" with nothing changed.
TEST_F(Lacunas, FechaLacunaRefusesItemsOnTwoTracksInsideItsBlock) {
  auto um = host.AddTrack();
  um.Item(0.0, 1.0).Selected();
  um.Item(3.0, 1.0).Selected();
  host.AddTrack().Item(6.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("FechaLacuna", FechaLacuna);

  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Os itens selecionados devem estar na mesma trilha.");
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Erro");
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 0);
  EXPECT_EQ(Chamadas({"ShowMessageBox", "Undo_EndBlock2"}).back(),
            "Undo_EndBlock2 \"Fechar Lacuna\" -1");
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Fechar Lacuna"});
}

// Track 0 holds 1.0+1.0, F at 3.0+1.0 (the first selected), 5.0+2.0 and 9.0+1.0. From F on, every
// item on its track closes up, selected or not: 5.0 goes to F's end, 4.0, and 9.0 to 4.0+2.0 =
// 6.0. The item before F and track 1 stay.
TEST_F(Lacunas, FechaLacunaSubsequenteClosesFromTheFirstSelectedItemOn) {
  auto faixa = host.AddTrack();
  faixa.Item(1.0, 1.0);
  faixa.Item(3.0, 1.0).Selected();  // F
  faixa.Item(5.0, 2.0);
  faixa.Item(9.0, 1.0).Selected();
  host.AddTrack().Item(12.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("FechaLacunaSubsequente", FechaLacunaSubsequente);

  EXPECT_EQ(Posicoes(0), (Lista{1.0, 3.0, 4.0, 6.0}));
  EXPECT_EQ(Posicoes(1), (Lista{12.0}));
  // Only F stays selected; the other selected items, the one on track 1 included, end up
  // unselected.
  EXPECT_EQ(Selecionados(0), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Selecionados(1), (std::vector<bool>{false}));
  EXPECT_EQ(Chamadas({"UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"UpdateArrange",
                                      "Undo_EndBlock2 \"Fechar Lacunas Subsequentes\" -1"}));
  EsperarPassoUnico(antes, "Fechar Lacunas Subsequentes");
}

TEST_F(Lacunas, FechaLacunaSubsequenteWithNothingSelectedRefuses) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("FechaLacunaSubsequente", FechaLacunaSubsequente);
  EsperarRecusa(antes, "Selecione pelo menos 1 item para usar este script.", "Erro");
}

TEST_F(Lacunas, JuntaClipCrossfadeWithNothingSelectedRefuses) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("JuntaClipCrossfade", JuntaClipCrossfade);
  EsperarRecusa(antes, "Selecione pelo menos um item.", "Erro");
}

// A single item has no joint: only its fades are set, to 5 ms with shape 0; it is not moved and no
// undo step is made.
TEST_F(Lacunas, JuntaClipCrossfadeOnOneItemOnlyFadesItsEnds) {
  host.AddTrack().Item(1.0, 1.0).Selected().Set("D_FADEINDIR", 0.5).Set("D_FADEOUTDIR", -0.5);
  Call("JuntaClipCrossfade", JuntaClipCrossfade);
  EXPECT_EQ(Chamadas({"SetMediaItemInfo_Value", "SetMediaItemPosition", "UpdateArrange"}),
            (std::vector<std::string>{"SetMediaItemInfo_Value D_FADEINLEN_AUTO 0.0050000000000000001",
                                      "SetMediaItemInfo_Value D_FADEINDIR 0",
                                      "SetMediaItemInfo_Value D_FADEOUTLEN_AUTO 0.0050000000000000001",
                                      "SetMediaItemInfo_Value D_FADEOUTDIR 0", "UpdateArrange"}));
  EXPECT_EQ(Posicoes(0), (Lista{1.0}));
  EXPECT_TRUE(host.UndoSteps().empty());
}

struct CasoJunta {
  const char* nome;
  double segundo;  // start of the second item; the first runs from 0.0 to 2.0
  double depois;
};
void PrintTo(const CasoJunta& c, std::ostream* os) { *os << c.nome; }

class Junta : public ComandosTest, public ::testing::WithParamInterface<CasoJunta> {};

// Both items get 5 ms fades of shape 0 at both ends. The second moves to the first's end less 5
// ms, 2.0 - 0.005 = 1.995, only when it starts later than that; one already at or before that
// point keeps its place and gets no SetMediaItemPosition.
TEST_P(Junta, OverlapsEachJointByFiveMillisecondsUnderFades) {
  const CasoJunta& c = GetParam();
  auto faixa = host.AddTrack();
  faixa.Item(0.0, 2.0).Selected().Set("D_FADEINDIR", 0.5).Set("D_FADEOUTDIR", 0.5);
  faixa.Item(c.segundo, 1.0).Selected().Set("D_FADEINDIR", 0.5).Set("D_FADEOUTDIR", 0.5);

  Call("JuntaClipCrossfade", JuntaClipCrossfade);

  auto itens = host.Items(0);
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].position, 0.0);
  EXPECT_DOUBLE_EQ(itens[1].position, c.depois);
  EXPECT_EQ(host.CountCalls("SetMediaItemPosition"), c.segundo == c.depois ? 0 : 1);
  for (const auto& i : itens) {
    EXPECT_EQ(i.fadeInAuto, 0.005);
    EXPECT_EQ(i.fadeOutAuto, 0.005);
    EXPECT_EQ(i.fadeInDir, 0.0);
    EXPECT_EQ(i.fadeOutDir, 0.0);
  }
  EXPECT_EQ(host.Calls().back(), "UpdateArrange");
  EXPECT_TRUE(host.UndoSteps().empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, Junta,
                         ::testing::Values(CasoJunta{"gapClosed", 3.0, 1.995},
                                           CasoJunta{"alreadyOverlapping", 1.9, 1.9},
                                           CasoJunta{"exactlyAtTarget", 2.0 - 0.005, 2.0 - 0.005}),
                         PeloNome());

// Items on three tracks chain in selection order, each from the moved end of the one before: the
// second goes to 1.0 - 0.005 = 0.995 and ends at 1.995, so the third goes to 1.99.
TEST_F(Lacunas, JuntaClipCrossfadeChainsInSelectionOrderAcrossTracks) {
  host.AddTrack().Item(0.0, 1.0).Selected();
  host.AddTrack().Item(4.0, 1.0).Selected();
  host.AddTrack().Item(8.0, 1.0).Selected();
  Call("JuntaClipCrossfade", JuntaClipCrossfade);
  EXPECT_EQ(Posicoes(0), (Lista{0.0}));
  EXPECT_DOUBLE_EQ(Posicoes(1)[0], 0.995);
  EXPECT_DOUBLE_EQ(Posicoes(2)[0], 1.99);
}

}  // namespace
