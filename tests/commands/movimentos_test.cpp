// Item and track moves, nudges and glue against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Movimentos = ComandosTest;
using Lista = std::vector<double>;

// Track 0's item has no track above and stays; track 2's moves to track 1, so only one move call
// is made.
TEST_F(Movimentos, MvClipCimaMovesEachItemOneTrackUpButNotPastTheFirst) {
  host.AddTrack().Item(1.0, 1.0).Selected();
  host.AddTrack();
  host.AddTrack().Item(5.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("MvClipCima", MvClipCima);

  EXPECT_EQ(Posicoes(0), (Lista{1.0}));
  EXPECT_EQ(Posicoes(1), (Lista{5.0}));
  EXPECT_EQ(Posicoes(2), (Lista{}));
  EXPECT_EQ(host.CountCalls("MoveMediaItemToTrack"), 1);
  EsperarPassoUnico(antes, "Move itens para faixa acima");
}

// Moving from track 1 to track 0 is allowed: only the first track is a limit.
TEST_F(Movimentos, MvClipCimaMovesAnItemOnTheSecondTrackToTheFirst) {
  host.AddTrack();
  host.AddTrack().Item(2.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("MvClipCima", MvClipCima);

  EXPECT_EQ(Posicoes(0), (Lista{2.0}));
  EXPECT_EQ(Posicoes(1), (Lista{}));
  EsperarPassoUnico(antes, "Move itens para faixa acima");
}

// Even with no selection the command closes an undo step, with nothing in it.
TEST_F(Movimentos, MvClipCimaWithNothingSelectedLeavesAnEmptyStep) {
  host.AddTrack();
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("MvClipCima", MvClipCima);
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Move itens para faixa acima"});
}

// Items on the last track need a track below: one is inserted at index 2 with default settings,
// both items go there, and undoing the step removes that track again.
TEST_F(Movimentos, MvClipBaixoAddsATrackBelowTheLast) {
  host.AddTrack().Item(0.0, 1.0);
  auto ultima = host.AddTrack();
  ultima.Item(1.0, 1.0).Selected();
  ultima.Item(3.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("MvClipBaixo", MvClipBaixo);

  ASSERT_EQ(host.TrackCount(), 3);
  EXPECT_EQ(Posicoes(1), (Lista{}));
  EXPECT_EQ(Posicoes(2), (Lista{1.0, 3.0}));
  EXPECT_EQ(Chamadas({"InsertTrackAtIndex"}),
            std::vector<std::string>{"InsertTrackAtIndex 2 defaults"});
  EsperarPassoUnico(antes, "Move itens para faixa abaixo");
  EXPECT_EQ(host.TrackCount(), 2);
}

// Track 0's item goes to track 1 and track 1's to a new track 2; neither moves twice, though the
// first lands on a track whose own item is also moving.
TEST_F(Movimentos, MvClipBaixoMovesAdjacentTracksOneStepEach) {
  host.AddTrack().Item(1.0, 1.0).Selected();
  host.AddTrack().Item(2.0, 1.0).Selected();
  const Estado antes = Guardar();

  Call("MvClipBaixo", MvClipBaixo);

  ASSERT_EQ(host.TrackCount(), 3);
  EXPECT_EQ(Posicoes(0), (Lista{}));
  EXPECT_EQ(Posicoes(1), (Lista{1.0}));
  EXPECT_EQ(Posicoes(2), (Lista{2.0}));
  EsperarPassoUnico(antes, "Move itens para faixa abaixo");
}

// With no selection the command stops right after counting: the record holds only the block's
// opening, the count and its closing.
TEST_F(Movimentos, MvClipBaixoWithNothingSelectedClosesAtOnce) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("MvClipBaixo", MvClipBaixo);
  EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Undo_BeginBlock2", "CountSelectedMediaItems",
                                                    "Undo_EndBlock2"}));
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Move itens para faixa abaixo"});
}

class Pistas : public ComandosTest {
 protected:
  void SetUp() override {
    ComandosTest::SetUp();
    // The three track handles are kept so Ordem can tell the tracks apart after a reorder.
    for (int i = 0; i < 3; ++i) faixas_.push_back(host.AddTrack().handle());
    // What the host's action 40297 does: unselect every track.
    host.OnCommand(40297, [](hostsim::Host& h) {
      for (int i = 0; i < h.TrackCount(); ++i) h.Track(i).Selected(false);
    });
  }

  // The original tracks, 0 to 2, in their present order, '*' where selected.
  std::string Ordem() const {
    std::string r;
    for (const auto& t : host.Tracks()) {
      for (int k = 0; k < 3; ++k) {
        if (faixas_[k] == t.handle) r += std::to_string(k);
      }
      if (t.selected) r += "*";
      r += " ";
    }
    return r;
  }

  std::vector<MediaTrack*> faixas_;
};

// Tracks 1 and 2 move together above track 0 through one ReorderSelectedTracks to index 0, with no
// refresh call.
TEST_F(Pistas, MvPistaCimaMovesTheSelectedTracksAboveTheOneOverThem) {
  host.Track(1).Selected();
  host.Track(2).Selected();
  const Estado antes = Guardar();

  Call("MvPistaCima", MvPistaCima);

  EXPECT_EQ(Ordem(), "1* 2* 0 ");
  EXPECT_EQ(Chamadas({"ReorderSelectedTracks", "UpdateArrange"}),
            std::vector<std::string>{"ReorderSelectedTracks 0 0"});
  EsperarPassoUnico(antes, "Move Pista para Cima");
}

// First pass with no track selected, second with track 0. Neither reorders or changes anything,
// but each leaves its own undo step, so two are recorded at the end.
TEST_F(Pistas, MvPistaCimaOnTheFirstTrackOrWithoutSelectionMovesNothing) {
  for (bool primeira : {false, true}) {
    if (primeira) host.Track(0).Selected();
    const Estado antes = Guardar();
    host.ClearCalls();
    Call("MvPistaCima", MvPistaCima);
    EXPECT_EQ(host.CountCalls("ReorderSelectedTracks"), 0);
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_EQ(host.UndoSteps().back(), "Move Pista para Cima");
  }
  EXPECT_EQ(host.UndoSteps().size(), 2u);
}

// Only the first selected track counts: track 1, below it, is made the only selection and moved to
// index 0, all tracks are unselected by action 40297, and one track is reselected. Track 2 ends up
// unselected.
TEST_F(Pistas, MvPistaBaixoMovesTheTrackBelowAboveTheFirstSelected) {
  host.Track(0).Selected();
  host.Track(2).Selected();
  const Estado antes = Guardar();

  Call("MvPistaBaixo", MvPistaBaixo);

  EXPECT_EQ(Ordem(), "1 0* 2 ");
  EXPECT_EQ(Chamadas({"SetOnlyTrackSelected", "ReorderSelectedTracks", "Main_OnCommand",
                      "SetTrackSelected", "UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"SetOnlyTrackSelected", "ReorderSelectedTracks 0 0",
                                      "Main_OnCommand 40297 0", "SetTrackSelected true",
                                      "Undo_EndBlock2 \"Move Pista para Baixo\" -1"}));
  EsperarPassoUnico(antes, "Move Pista para Baixo");
}

// With nothing below there is nothing to move, yet the unselect action runs and the track is
// reselected, so the state matches the start.
TEST_F(Pistas, MvPistaBaixoOnTheLastTrackStillRunsTheActionAndReselects) {
  host.Track(2).Selected();
  const Estado antes = Guardar();
  Call("MvPistaBaixo", MvPistaBaixo);
  EXPECT_EQ(Ordem(), "0 1 2* ");
  EXPECT_EQ(host.CountCalls("ReorderSelectedTracks"), 0);
  EXPECT_EQ(host.CommandIds(), std::vector<int>{40297});
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Move Pista para Baixo"});
  EXPECT_EQ(Tudo(), antes.tudo);
}

TEST_F(Pistas, MvPistaBaixoWithoutSelectionLeavesAnEmptyStep) {
  const Estado antes = Guardar();
  Call("MvPistaBaixo", MvPistaBaixo);
  EXPECT_TRUE(host.Commands().empty());
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Move Pista para Baixo"});
}

struct CasoPasso {
  const char* nome;
  void (*comando)();
  const char* undo;
  Lista depois;
};
void PrintTo(const CasoPasso& c, std::ostream* os) { *os << c.nome; }

class Passo : public ComandosTest, public ::testing::WithParamInterface<CasoPasso> {};

// Selected items at 0.005 s and 3.0 s; an unselected one at 1.0 s.
TEST_P(Passo, NudgesTheSelectedItemsByTenMillisecondsWithoutAFloor) {
  const CasoPasso& c = GetParam();
  auto faixa = host.AddTrack();
  faixa.Item(0.005, 0.5).Selected();
  faixa.Item(1.0, 0.5);
  faixa.Item(3.0, 0.5).Selected();
  const Estado antes = Guardar();

  Call(c.nome, c.comando);

  auto posicoes = Posicoes(0);
  ASSERT_EQ(posicoes.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(posicoes[k], c.depois[k]) << k;
  EsperarPassoUnico(antes, c.undo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Passo,
    ::testing::Values(CasoPasso{"PassoClipEsq", PassoClipEsq, "Move Clip Esq", {-0.005, 1.0, 2.99}},
                      CasoPasso{"PassoClipDir", PassoClipDir, "Move Clip Dir", {0.015, 1.0, 3.01}}),
    PeloNome());

// Each call moves 10 ms and makes its own undo step: two calls take 1.0 to 1.02, and one undo goes
// back to 1.01.
TEST_F(Movimentos, APressOfTheNudgeButtonIsTwoStepsOfTenMilliseconds) {
  host.AddTrack().Item(1.0, 0.5).Selected();
  Call("PassoClipDir", PassoClipDir);
  Call("PassoClipDir", PassoClipDir);
  EXPECT_DOUBLE_EQ(Posicoes(0)[0], 1.02);
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{"Move Clip Dir", "Move Clip Dir"}));
  ASSERT_EQ(Undo_DoUndo2(0), 1);
  EXPECT_DOUBLE_EQ(Posicoes(0)[0], 1.01);
}

// With no selection each of the four commands stops after counting the selection: no other call,
// no message and no undo step.
TEST_F(Movimentos, NudgesAndGlueWithNothingSelectedDoNothing) {
  host.AddTrack().Item(1.0, 0.5);
  for (void (*comando)() : {PassoClipEsq, PassoClipDir, ColaClipEsq, ColaClipDir}) {
    host.ClearCalls();
    const Estado antes = Guardar();
    Call("sem selecao", comando);
    EXPECT_EQ(host.Calls(), std::vector<std::string>{"CountSelectedMediaItems"});
    EsperarNada(antes);
  }
}

// Only unselected items on track 1 can be a neighbour; items on track 2 never move, though one can
// set the end the right glue falls back to.
struct CasoCola {
  const char* nome;
  bool esquerda;
  std::vector<std::pair<double, double>> selecionados;    // on track 1
  std::vector<std::pair<double, double>> naoSelecionados;  // on track 1
  std::vector<std::pair<double, double>> outraFaixa;       // unselected, on track 2
  Lista depois;  // the selected items' starts, in their original start order
};
void PrintTo(const CasoCola& c, std::ostream* os) { *os << c.nome; }

class Cola : public ComandosTest, public ::testing::WithParamInterface<CasoCola> {};

// Fixed items are checked by position, so any move of an unselected item fails the case.
TEST_P(Cola, GluesTheSelectedItemsEndToEndAgainstTheNeighbour) {
  const CasoCola& c = GetParam();
  auto um = host.AddTrack();
  auto dois = host.AddTrack();
  std::vector<MediaItem*> selecionados;
  for (auto [p, l] : c.selecionados) selecionados.push_back(um.Item(p, l).Selected());
  std::vector<MediaItem*> fixos;
  for (auto [p, l] : c.naoSelecionados) fixos.push_back(um.Item(p, l));
  for (auto [p, l] : c.outraFaixa) fixos.push_back(dois.Item(p, l));
  std::vector<double> fixosAntes;
  for (MediaItem* f : fixos) fixosAntes.push_back(host.ItemOf(f).position);
  const Estado antes = Guardar();

  Call(c.nome, c.esquerda ? ColaClipEsq : ColaClipDir);

  ASSERT_EQ(selecionados.size(), c.depois.size());
  for (std::size_t k = 0; k < selecionados.size(); ++k) {
    EXPECT_DOUBLE_EQ(host.ItemOf(selecionados[k]).position, c.depois[k]) << k;
    EXPECT_EQ(host.ItemOf(selecionados[k]).trackIndex, 0) << k;
  }
  for (std::size_t k = 0; k < fixos.size(); ++k) {
    EXPECT_EQ(host.ItemOf(fixos[k]).position, fixosAntes[k]) << k;
  }
  EsperarPassoUnico(antes, c.esquerda ? "Colar Clips Esquerda" : "Colar Clips Direita");
}

// Left: an unselected item on the same track starting before the selection gives its end: 6.0 goes
// to 4.5, and 5+1, 8+2, 12+0.5 after a neighbour ending at 3.0 land at 3.0, 4.0, 6.0. A neighbour
// ending at 6.0 pushes the item right; one starting at the same 5.0 does not count, and with none
// the chain starts at 0.0. Right: the 3.5 s chain ends at the unselected item at 20.0, giving
// 16.5, 17.5, 19.5; without one it starts at 30.0, track 2's 20+10; with nothing unselected, at
// 0.0.
INSTANTIATE_TEST_SUITE_P(
    Casos, Cola,
    ::testing::Values(
        CasoCola{"leftNeighbourEnd", true, {{6.0, 1.0}}, {{2.0, 2.5}, {9.0, 1.0}}, {}, {4.5}},
        CasoCola{"leftWithoutNeighbourGoesToZero", true, {{6.0, 1.0}}, {{9.0, 1.0}}, {{1.0, 2.0}},
                 {0.0}},
        CasoCola{"leftThreeItems", true, {{5.0, 1.0}, {8.0, 2.0}, {12.0, 0.5}},
                 {{1.0, 2.0}, {30.0, 1.0}}, {}, {3.0, 4.0, 6.0}},
        CasoCola{"leftOverlappingNeighbour", true, {{5.0, 1.0}}, {{1.0, 5.0}}, {}, {6.0}},
        CasoCola{"leftEqualStartIsNoNeighbour", true, {{5.0, 1.0}}, {{5.0, 3.0}}, {}, {0.0}},
        CasoCola{"rightThreeItems", false, {{5.0, 1.0}, {8.0, 2.0}, {12.0, 0.5}},
                 {{1.0, 2.0}, {20.0, 1.0}, {25.0, 1.0}}, {}, {16.5, 17.5, 19.5}},
        CasoCola{"rightWithoutNeighbourGoesToProjectEnd", false, {{5.0, 1.0}, {8.0, 2.0}},
                 {{1.0, 1.0}}, {{20.0, 10.0}, {2.0, 1.0}}, {30.0, 31.0}},
        CasoCola{"rightWithNothingUnselectedGoesToZero", false, {{5.0, 1.0}, {8.0, 2.0}}, {}, {},
                 {0.0, 1.0}}),
    PeloNome());

// The first selected item is the reference: it goes to its neighbour's end, 2.0, and the item on
// track 1 chains after it at 2.0+1.0 = 3.0 while staying on its own track; track 1's unselected
// item at 0.5 is not used as a neighbour.
TEST_F(Movimentos, ColarClipsChainsSelectedItemsOfOtherTracksOnTheirOwnTrack) {
  auto um = host.AddTrack();
  um.Item(0.0, 2.0);
  MediaItem* referencia = um.Item(5.0, 1.0).Selected();
  MediaItem* outro = host.AddTrack().Item(7.0, 2.0).Selected();
  host.Track(1).Item(0.5, 1.0);  // no neighbour: the reference track decides

  Call("ColaClipEsq", ColaClipEsq);

  EXPECT_EQ(host.ItemOf(referencia).position, 2.0);
  EXPECT_EQ(host.ItemOf(outro).position, 3.0);
  EXPECT_EQ(host.ItemOf(outro).trackIndex, 1);
}

}  // namespace
