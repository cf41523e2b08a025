// Ripple delete, trims and split against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Ripple = ComandosTest;
using Lista = std::vector<double>;

// A covers 1..3 and B 5..6. Each deletion pulls the later items on the track left by the deleted
// length, one deletion at a time. So B moves once, to 3.0, before it is deleted, and U ends at 8 -
// 2 - 1 = 5.0.
TEST_F(Ripple, ExcluirRippleClosesTheHolesLeftToRightOnOneTrack) {
  auto faixa = host.AddTrack();
  faixa.Item(1.0, 2.0).Selected();  // A
  faixa.Item(5.0, 1.0).Selected();  // B
  faixa.Item(8.0, 1.0);             // U
  const Estado antes = Guardar();

  Call("ExcluirRipple", ExcluirRipple);

  EXPECT_EQ(Posicoes(0), (Lista{5.0}));
  // A's deletion sends B to 3.0 and U to 6.0; B's then sends U to 5.0.
  EXPECT_EQ(Chamadas({"SetMediaItemInfo_Value"}),
            (std::vector<std::string>{"SetMediaItemInfo_Value D_POSITION 3",
                                      "SetMediaItemInfo_Value D_POSITION 6",
                                      "SetMediaItemInfo_Value D_POSITION 5"}));
  // Only these two call names are picked out of the log, and the undo block is expected to close
  // before the arrange view is redrawn.
  EXPECT_EQ(Chamadas({"Undo_EndBlock2", "UpdateArrange"}),
            (std::vector<std::string>{"Undo_EndBlock2 \"Excluir Ripple Manual\" -1",
                                      "UpdateArrange"}));
  EsperarPassoUnico(antes, "Excluir Ripple Manual");
}

// The deleted item spans 2..3. The item that also starts at 2.0 (2..5) keeps its place and length,
// while the item at 6.0 moves left by the deleted length 1.0, to 5.0.
TEST_F(Ripple, ExcluirRippleLeavesAnItemThatStartsWhereTheDeletedOneStarted) {
  auto faixa = host.AddTrack();
  faixa.Item(2.0, 1.0).Selected();
  faixa.Item(2.0, 3.0);
  faixa.Item(6.0, 1.0);
  Call("ExcluirRipple", ExcluirRipple);
  // ASSERT stops the test here if the count is wrong, so the indexing below never runs past the
  // end.
  ASSERT_EQ(host.Items(0).size(), 2u);
  EXPECT_EQ(host.Items(0)[0].position, 2.0);
  EXPECT_EQ(host.Items(0)[0].length, 3.0);
  EXPECT_EQ(host.Items(0)[1].position, 5.0);
}

// Track one loses a 1.0-long item, so its 3.0 item goes to 2.0. Track two loses 2.0, so 4.0 also
// lands on 2.0. The third track has no deletion and its item stays at 5.0.
TEST_F(Ripple, ExcluirRippleMovesEachTrackByItsOwnDeletionsOnly) {
  auto um = host.AddTrack();
  um.Item(0.0, 1.0).Selected();
  um.Item(3.0, 1.0);
  auto dois = host.AddTrack();
  dois.Item(1.0, 2.0).Selected();
  dois.Item(4.0, 1.0);
  host.AddTrack().Item(5.0, 1.0);
  const Estado antes = Guardar();

  Call("ExcluirRipple", ExcluirRipple);

  EXPECT_EQ(Posicoes(0), (Lista{2.0}));
  EXPECT_EQ(Posicoes(1), (Lista{2.0}));
  EXPECT_EQ(Posicoes(2), (Lista{5.0}));
  EsperarPassoUnico(antes, "Excluir Ripple Manual");
}

// With no selection the command makes one host call, the selection count, and opens no undo block
// and does not redraw.
TEST_F(Ripple, ExcluirRippleWithNothingSelectedDoesNothingAtAll) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("ExcluirRipple", ExcluirRipple);
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"CountSelectedMediaItems"});
  EsperarNada(antes);
}

// Picks which of the two trim commands Rodar runs; PrintTo gives the parameter a readable name in
// test output.
enum class Trim { Esquerda, Direita };
void PrintTo(Trim t, std::ostream* os) { *os << (t == Trim::Esquerda ? "esquerda" : "direita"); }

void Rodar(hostsim::Host& host, Trim t) {
  if (t == Trim::Esquerda) {
    host.Call("TrimEsquerda", TrimEsquerda);
  } else {
    host.Call("TrimDireita", TrimDireita);
  }
}

// One refusal scenario, shared by both trim directions through Combine.
struct CasoRecusaTrim {
  const char* nome;
  int selecionados;  // of the two items at 2..6 and 10..14
  double cursor;
  const char* texto;
  // True only where one UpdateArrange is still expected even though the trim is refused.
  bool redesenha;
};
void PrintTo(const CasoRecusaTrim& c, std::ostream* os) { *os << c.nome; }

class TrimRecusa : public ComandosTest,
                   public ::testing::WithParamInterface<std::tuple<Trim, CasoRecusaTrim>> {};

// a spans 2..6 and b spans 3..14, so a cursor at 4.0 falls inside both when both are selected.
TEST_P(TrimRecusa, RefusesWithoutAnUndoBlock) {
  const auto& [trim, c] = GetParam();
  auto faixa = host.AddTrack();
  auto a = faixa.Item(2.0, 4.0);
  auto b = faixa.Item(3.0, 11.0);
  // selecionados selects a first, then b, so 1 means only the 2..6 item is selected.
  if (c.selecionados >= 1) a.Selected();
  if (c.selecionados >= 2) b.Selected();
  host.SetCursor(c.cursor);
  const Estado antes = Guardar();

  Rodar(host, trim);

  EsperarRecusa(antes, c.texto, "Erro");
  EXPECT_EQ(host.CountCalls("Undo_BeginBlock2"), 0);
  EXPECT_EQ(host.CountCalls("SplitMediaItem"), 0);
  // The two selection refusals never redraw, while the four cursor refusals redraw once; none of
  // them opens an undo block or splits.
  EXPECT_EQ(host.CountCalls("UpdateArrange"), c.redesenha ? 1 : 0);
}

// Shared by the four cases with one selected item where the cursor is at or outside an edge. Even
// 2.0 and 6.0, exactly on the edges, are refused.
const char kForaDoItem[] = "O cursor nao esta dentro do item selecionado.";

// Combine crosses the 2 directions with the 6 cases, giving 12 instances.
INSTANTIATE_TEST_SUITE_P(
    Casos, TrimRecusa,
    ::testing::Combine(
        ::testing::Values(Trim::Esquerda, Trim::Direita),
        ::testing::Values(
            CasoRecusaTrim{"twoSelectedCursorInsideBoth", 2, 4.0,
                           "Mais de um item selecionado. Por favor, selecione apenas um item.",
                           false},
            CasoRecusaTrim{"noneSelected", 0, 4.0, "Nenhum item selecionado.", false},
            CasoRecusaTrim{"cursorAtStart", 1, 2.0, kForaDoItem, true},
            CasoRecusaTrim{"cursorAtEnd", 1, 6.0, kForaDoItem, true},
            CasoRecusaTrim{"cursorBefore", 1, 1.0, kForaDoItem, true},
            CasoRecusaTrim{"cursorAfter", 1, 7.0, kForaDoItem, true})),
    [](const auto& info) {
      // Builds names such as "Esquerda_cursorAtEnd" from the direction and the case name.
      return std::string(std::get<0>(info.param) == Trim::Esquerda ? "Esquerda_" : "Direita_") +
             std::get<1>(info.param).nome;
    });

// One successful trim scenario, with the expected item layout of the first track and the expected
// cursor afterwards.
struct CasoTrim {
  const char* nome;
  Trim trim;
  double cursor;
  double interno;  // start of a short item that begins inside the trimmed one; < 0: none
  std::vector<std::pair<double, double>> itens;  // position, length after, in track order
  // Where the edit cursor must be once the trim is done.
  double cursorDepois;
  const char* undo;
};
void PrintTo(const CasoTrim& c, std::ostream* os) { *os << c.nome; }

class TrimRipple : public ComandosTest, public ::testing::WithParamInterface<CasoTrim> {};

// The selected item runs from 2.0 to 6.0; the next item on its track starts at
// 7.0 and an item on another track at 6.5.
TEST_P(TrimRipple, DeletesOneSideAndPullsTheTrackLeft) {
  const CasoTrim& c = GetParam();
  auto faixa = host.AddTrack();
  faixa.Item(2.0, 4.0).Selected();
  faixa.Item(7.0, 1.0);
  if (c.interno >= 0) faixa.Item(c.interno, 0.5);
  host.AddTrack().Item(6.5, 1.0);
  host.SetCursor(c.cursor);
  const Estado antes = Guardar();

  // The whole trim runs inside one host.Call labelled "trim", so its host calls are recorded
  // together.
  host.Call("trim", [&] { Rodar(host, c.trim); });

  std::vector<std::pair<double, double>> itens;
  // Items(0) is read in position order; in the tolerance case the inner item at 1.99995 comes
  // first.
  for (const auto& i : host.Items(0)) itens.push_back({i.position, i.length});
  ASSERT_EQ(itens.size(), c.itens.size());
  for (std::size_t k = 0; k < itens.size(); ++k) {
    EXPECT_NEAR(itens[k].first, c.itens[k].first, 1e-9) << k;
    EXPECT_NEAR(itens[k].second, c.itens[k].second, 1e-9) << k;
  }
  // The 6.5 item on the second track never moves: the pull only applies to the trimmed item's own
  // track.
  EXPECT_EQ(Posicoes(1), (Lista{6.5}));
  EXPECT_EQ(host.Cursor(), c.cursorDepois);
  EXPECT_TRUE(host.MessageBoxes().empty());
  // Of the block close and the redraw, the redraw must come last.
  EXPECT_EQ(Chamadas({"Undo_EndBlock2", "UpdateArrange"}).back(), "UpdateArrange");
  EsperarPassoUnico(antes, c.undo);
}

const char kUndoEsquerda[] = "Corta e Apaga Esquerda (Ripple)";
const char kUndoDireita[] = "Corta e Apaga Direita (Ripple)";

INSTANTIATE_TEST_SUITE_P(
    Casos, TrimRipple,
    ::testing::Values(
        CasoTrim{"esquerda", Trim::Esquerda, 3.0, -1, {{2.0, 3.0}, {6.0, 1.0}}, 2.0,
                 kUndoEsquerda},
        CasoTrim{"direita", Trim::Direita, 3.0, -1, {{2.0, 1.0}, {4.0, 1.0}}, 3.0, kUndoDireita},
        // Inside the item but before the cursor: only the right trim moves it.
        CasoTrim{"esquerdaInnerBeforeCursorStays", Trim::Esquerda, 4.0, 3.0,
                 {{2.0, 2.0}, {3.0, 0.5}, {5.0, 1.0}}, 2.0, kUndoEsquerda},
        CasoTrim{"direitaInnerBeforeCursorMoves", Trim::Direita, 4.0, 3.0,
                 {{1.0, 0.5}, {2.0, 2.0}, {5.0, 1.0}}, 4.0, kUndoDireita},
        // Just under the tolerance before the cut still follows it.
        CasoTrim{"esquerdaInnerWithinTolerance", Trim::Esquerda, 3.0, 2.99995,
                 {{1.99995, 0.5}, {2.0, 3.0}, {6.0, 1.0}}, 2.0, kUndoEsquerda},
        CasoTrim{"esquerdaInnerBeyondTolerance", Trim::Esquerda, 3.0, 2.9998,
                 {{2.0, 3.0}, {2.9998, 0.5}, {6.0, 1.0}}, 2.0, kUndoEsquerda}),
    PeloNome());

// Returns null whatever it is given, so a split asked for by the trim produces no right-hand part.
MediaItem* SemCorte(MediaItem*, double) { return nullptr; }

class TrimSemCorte : public ComandosTest, public ::testing::WithParamInterface<Trim> {};

// Even with no split, the project is unchanged, no item is deleted, one named undo step is still
// recorded, and the block closes just before the final redraw.
TEST_P(TrimSemCorte, ClosesItsBlockAndRedrawsWhenTheSplitYieldsNothing) {
  host.AddTrack().Item(2.0, 4.0).Selected();
  host.SetCursor(3.0);
  const Estado antes = Guardar();
  // From here SplitMediaItem goes to SemCorte.
  TrocaSlot troca(SplitMediaItem, &SemCorte);

  Rodar(host, GetParam());

  EXPECT_EQ(Projeto(), antes.projeto);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{GetParam() == Trim::Esquerda
                                                           ? kUndoEsquerda
                                                           : kUndoDireita});
  EXPECT_EQ(host.CountCalls("DeleteTrackMediaItem"), 0);
  std::vector<std::string> nomes = host.Calls();
  // Guards the nomes.size() - 2 index below.
  ASSERT_GE(nomes.size(), 2u);
  EXPECT_EQ(nomes[nomes.size() - 2], "Undo_EndBlock2");
  EXPECT_EQ(nomes.back(), "UpdateArrange");
}

INSTANTIATE_TEST_SUITE_P(Casos, TrimSemCorte, ::testing::Values(Trim::Esquerda, Trim::Direita),
                         PeloTexto());

// acao is the command id the wrapper is expected to pass to Main_OnCommand.
struct CasoCortar {
  const char* nome;
  void (*comando)();
  int acao;
  const char* undo;
};
void PrintTo(const CasoCortar& c, std::ostream* os) { *os << c.nome; }

class Cortar : public ComandosTest, public ::testing::WithParamInterface<CasoCortar> {};

// The track holds one unselected item, yet the wrapper still makes exactly these three calls in
// this order, with no selection check.
TEST_P(Cortar, RunsTheHostTrimInsideItsBlockWhateverTheSelection) {
  const CasoCortar& c = GetParam();
  host.AddTrack().Item(1.0, 1.0);
  Call(c.nome, c.comando);
  EXPECT_EQ(host.Calls(),
            (std::vector<std::string>{"Undo_BeginBlock2", "Main_OnCommand", "Undo_EndBlock2"}));
  EXPECT_EQ(host.CommandIds(), std::vector<int>{c.acao});
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{c.undo});
}

INSTANTIATE_TEST_SUITE_P(Casos, Cortar,
                         ::testing::Values(CasoCortar{"CortarE", CortarE, 41305, "Cortar Esquerda"},
                                           CasoCortar{"CortarD", CortarD, 41311, "Cortar Direita"}),
                         PeloNome());

// At cursor 3.0, the 1..5 item splits into 1..3 and 3..5, and the 2..4 item splits into 2..3 and
// 3..4. The selected 6..7 item is not split and ends deselected. Only the right parts stay
// selected, giving 4 items on track 0 and 2 on track 1.
TEST_F(Ripple, SplitNoCursorLeavesOnlyTheRightPartsSelected) {
  auto um = host.AddTrack();
  um.Item(1.0, 4.0).Selected();
  um.Item(6.0, 1.0).Selected();  // the cursor misses it
  um.Item(8.0, 1.0);
  host.AddTrack().Item(2.0, 2.0).Selected();
  host.SetCursor(3.0);

  Call("SplitNoCursor", SplitNoCursor);

  std::vector<std::string> selecionados;
  for (const auto& i : host.SelectedItems()) {
    // Each key is track index, position and length, so "0@3+2" is the right part 3..5 on track 0.
    selecionados.push_back(std::to_string(i.trackIndex) + "@" + G(i.position) + "+" +
                           G(i.length));
  }
  EXPECT_EQ(selecionados, (std::vector<std::string>{"0@3+2", "1@3+1"}));
  EXPECT_EQ(host.Items(0).size(), 4u);
  EXPECT_EQ(host.Items(1).size(), 2u);
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_EQ(host.Calls().back(), "UpdateArrange");
}

// With no selection nothing is split, but the command still ends with a redraw and records no undo
// step.
TEST_F(Ripple, SplitNoCursorWithNothingSelectedOnlyDeselectsAndRedraws) {
  host.AddTrack().Item(1.0, 4.0);
  host.SetCursor(3.0);
  Call("SplitNoCursor", SplitNoCursor);
  EXPECT_EQ(host.Items(0).size(), 1u);
  EXPECT_EQ(host.CountCalls("SplitMediaItem"), 0);
  EXPECT_EQ(host.Calls().back(), "UpdateArrange");
  EXPECT_TRUE(host.UndoSteps().empty());
}

}  // namespace
