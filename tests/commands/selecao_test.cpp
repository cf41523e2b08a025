// Selection, mute and colour commands against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Selecao = ComandosTest;
using Marcas = std::vector<bool>;

// acesoAntes is what the mute query should report before the toggle; mutaTodos is the state every
// selected item should have after it.
struct CasoMute {
  const char* nome;
  std::vector<bool> mutados;  // the selected items, in track order
  bool acesoAntes;
  bool mutaTodos;
};
void PrintTo(const CasoMute& c, std::ostream* os) { *os << c.nome; }

class Mute : public ComandosTest, public ::testing::WithParamInterface<CasoMute> {};

// Selected items sit at 2.0, 4.0, 6.0 and so on, each 1.0 long, with mute flags taken from the
// case.
TEST_P(Mute, MutesUnlessEverySelectedItemIsMuted) {
  const CasoMute& c = GetParam();
  auto faixa = host.AddTrack();
  double p = 0.0;
  for (bool m : c.mutados) faixa.Item(p += 2.0, 1.0).Selected().Mute(m);
  faixa.Item(50.0, 1.0).Mute(true);  // unselected, untouched
  const Estado antes = Guardar();

  // Call returns the query's result, so the state is checked both before and after the toggle.
  EXPECT_EQ(Call("ItensSelecionadosMutados", ItensSelecionadosMutados), c.acesoAntes);
  Call("MuteClip", MuteClip);

  auto itens = host.Items(0);
  for (std::size_t k = 0; k < c.mutados.size(); ++k) EXPECT_EQ(itens[k].mute, c.mutaTodos) << k;
  EXPECT_TRUE(itens.back().mute);
  EXPECT_EQ(Call("ItensSelecionadosMutados", ItensSelecionadosMutados), c.mutaTodos);
  // Here the redraw comes before the undo block closes, the reverse of the ripple commands.
  EXPECT_EQ(Chamadas({"UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"UpdateArrange", "Undo_EndBlock2 \"Mute/Unmute Clips\" -1"}));
  EsperarPassoUnico(antes, "Mute/Unmute Clips");
}

// "mixed" has one unmuted item, so the query reads false and every item gets muted. "allMuted"
// reads true and unmutes both items.
INSTANTIATE_TEST_SUITE_P(Casos, Mute,
                         ::testing::Values(CasoMute{"mixed", {true, false, true}, false, true},
                                           CasoMute{"allMuted", {true, true}, true, false},
                                           CasoMute{"oneUnmuted", {false}, false, true}),
                         PeloNome());

// With nothing selected the query reads false and MuteClip refuses with the "Aviso" caption.
TEST_F(Selecao, MuteClipWithNothingSelectedWarns) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  EXPECT_FALSE(Call("ItensSelecionadosMutados", ItensSelecionadosMutados));
  Call("MuteClip", MuteClip);
  EsperarRecusa(antes, "Nenhum item selecionado.", "Aviso");
}

// ancora indexes the one item selected before the command; esperado holds the expected selection
// of each item on that track, in order.
struct CasoFluxo {
  const char* nome;
  std::vector<std::pair<double, double>> itens;  // on one track, in order
  int ancora;
  Marcas esperado;
};
void PrintTo(const CasoFluxo& c, std::ostream* os) { *os << c.nome; }

class Fluxo : public ComandosTest, public ::testing::WithParamInterface<CasoFluxo> {};

TEST_P(Fluxo, SelectsTheRunOfItemsTouchingTheSelectedOne) {
  const CasoFluxo& c = GetParam();
  auto faixa = host.AddTrack();
  std::vector<MediaItem*> itens;
  for (auto [p, l] : c.itens) itens.push_back(faixa.Item(p, l));
  host.Item(itens[c.ancora]).Selected();
  // The second track's item starts unselected and must stay so, because the walk only follows the
  // anchor's track.
  host.AddTrack().Item(1.0, 1.0).Selected(false);
  const Estado antes = Guardar();

  Call("SelecaoFluxo", SelecaoFluxo);

  EXPECT_EQ(Selecionados(0), c.esperado);
  EXPECT_EQ(Selecionados(1), Marcas{false});
  EsperarPassoUnico(antes, "Selecao em Fluxo");
}

// In the first case the anchor is 2..3. Going back, the gaps are 0.0 and 0.0005, so both items are
// taken. Going forward, 3.0005 is taken, but 4.0025 starts 0.002 after 4.0005, which stops the
// walk. In "containedShortensChain", the 1..2 item inside the anchor is taken, but the walk then
// goes on from its end at 2.0 and finds a gap before 5.0.
INSTANTIATE_TEST_SUITE_P(
    Casos, Fluxo,
    ::testing::Values(
        // Half a millisecond apart is touching; two milliseconds is a gap, and
        // the walk does not go past it even where items touch again.
        CasoFluxo{"nearTakenWideStops",
                  {{0.0, 1.0}, {1.0005, 0.9995}, {2.0, 1.0}, {3.0005, 1.0}, {4.0025, 1.0},
                   {5.0025, 1.0}},
                  2,
                  {true, true, true, true, false, false}},
        CasoFluxo{"backwardsStopsAtGap",
                  {{0.0, 1.0}, {1.002, 1.0}, {3.002, 1.0}, {4.002, 1.0}},
                  3,
                  {false, false, true, true}},
        CasoFluxo{"overlapTaken", {{0.0, 2.5}, {2.0, 1.0}, {2.5, 1.0}}, 1, {true, true, true}},
        // A neighbour inside the anchor ends the chain early.
        CasoFluxo{"containedShortensChain", {{0.0, 10.0}, {1.0, 1.0}, {5.0, 1.0}}, 0,
                  {true, true, false}},
        CasoFluxo{"alone", {{0.0, 1.0}, {3.0, 1.0}, {6.0, 1.0}}, 1, {false, true, false}}),
    PeloNome());

// The first pass has no selection; the second selects both items. ClearCalls makes each pass check
// only its own calls: each makes just the count query and changes nothing.
TEST_F(Selecao, SelecaoFluxoNeedsExactlyOneSelectedItem) {
  auto faixa = host.AddTrack();
  faixa.Item(0.0, 1.0);
  faixa.Item(1.0, 1.0);
  for (bool dois : {false, true}) {
    if (dois) host.SelectOnlyItems({host.Items(0)[0].handle, host.Items(0)[1].handle});
    host.ClearCalls();
    const Estado antes = Guardar();
    Call("SelecaoFluxo", SelecaoFluxo);
    EXPECT_EQ(host.Calls(), std::vector<std::string>{"CountSelectedMediaItems"});
    EsperarNada(antes);
  }
}

// The selected items span 3..4, 1.5..2 and 6..10, so the time selection becomes 1.5..10. The
// unselected 20..25 item is ignored.
TEST_F(Selecao, SelTempoItensSpansTheSelectedItemsOnEveryTrack) {
  auto um = host.AddTrack();
  um.Item(3.0, 1.0).Selected();
  um.Item(20.0, 5.0);
  auto dois = host.AddTrack();
  dois.Item(1.5, 0.5).Selected();
  dois.Item(6.0, 4.0).Selected();
  const Estado antes = Guardar();

  Call("SelTempoItens", SelTempoItens);

  EXPECT_EQ(Chamadas({"GetSet_LoopTimeRange", "UpdateArrange"}),
            (std::vector<std::string>{"GetSet_LoopTimeRange set time selection 1.5 10",
                                      "UpdateArrange"}));
  // The project is untouched, the loop range stays at 0, and no undo step is recorded: only the
  // time selection is set.
  EXPECT_EQ(Projeto(), antes.projeto);
  EXPECT_EQ(host.Loop().end, 0.0);
  EXPECT_TRUE(host.UndoSteps().empty());
}

// The range end is 2.25 + 1.5 = 3.75.
TEST_F(Selecao, SelTempoItensOfOneItemIsItsOwnExtent) {
  host.AddTrack().Item(2.25, 1.5).Selected();
  Call("SelTempoItens", SelTempoItens);
  EXPECT_EQ(host.TimeSelection().start, 2.25);
  EXPECT_EQ(host.TimeSelection().end, 3.75);
}

// The existing 5..6 time selection is set so the refusal can be seen to leave it alone.
TEST_F(Selecao, SelTempoItensWithNothingSelectedReports) {
  host.AddTrack().Item(2.0, 1.0);
  host.SetTimeSelection(5.0, 6.0);
  const Estado antes = Guardar();
  Call("SelTempoItens", SelTempoItens);
  EsperarRecusa(antes, "Nenhum item selecionado.", "Lumora");
}

TEST_F(Selecao, SelecionarTodosProjetoSelectsEveryItem) {
  host.AddTrack().Item(0.0, 1.0);
  host.AddTrack().Item(2.0, 1.0);
  const Estado antes = Guardar();
  Call("SelecionarTodosProjeto", SelecionarTodosProjeto);
  EXPECT_EQ(host.SelectedItems().size(), 2u);
  EsperarPassoUnico(antes, "Selecionar Todos os Itens");
}

// Tracks one and three are selected. Their items all become selected, and the second track's item,
// selected before, is cleared.
TEST_F(Selecao, SelecionarTodosFaixaFollowsTheTrackSelection) {
  auto um = host.AddTrack().Selected();
  um.Item(0.0, 1.0);
  um.Item(2.0, 1.0).Selected();
  host.AddTrack().Item(1.0, 1.0).Selected();
  auto tres = host.AddTrack().Selected();
  tres.Item(5.0, 1.0);
  const Estado antes = Guardar();

  Call("SelecionarTodosFaixa", SelecionarTodosFaixa);

  EXPECT_EQ(Selecionados(0), (Marcas{true, true}));
  EXPECT_EQ(Selecionados(1), (Marcas{false}));
  EXPECT_EQ(Selecionados(2), (Marcas{true}));
  // Four writes for four items: every item is written, including the one that was already
  // selected.
  EXPECT_EQ(host.CountCalls("SetMediaItemSelected"), 4);
  EsperarPassoUnico(antes, "Selecionar Itens da Faixa");
}

// Each mark list covers the items on its track in the order given by the comments.
struct CasoCursor {
  const char* nome;
  void (*comando)();
  const char* undo;
  Marcas faixaSelecionada;    // before, ends at, straddles, starts at, after
  Marcas faixaNaoSelecionada;  // straddles
};
void PrintTo(const CasoCursor& c, std::ostream* os) { *os << c.nome; }

class PorCursor : public ComandosTest, public ::testing::WithParamInterface<CasoCursor> {};

// The cursor at 4.0. The selected track holds items from 1 to 3, 3 to 4, 3 to
// 5, 4 to 6 and 7 to 8; the other track one from 3 to 5, selected at first.
TEST_P(PorCursor, SelectsBySideOfTheCursor) {
  const CasoCursor& c = GetParam();
  auto um = host.AddTrack().Selected();
  um.Item(1.0, 2.0);
  um.Item(3.0, 1.0);
  um.Item(3.0, 2.0);
  um.Item(4.0, 2.0).Selected();
  um.Item(7.0, 1.0);
  host.AddTrack().Item(3.0, 2.0).Selected();
  host.SetCursor(4.0);
  const Estado antes = Guardar();

  Call(c.nome, c.comando);

  // The host keeps equal starts in insertion order.
  EXPECT_EQ(Selecionados(0), c.faixaSelecionada);
  EXPECT_EQ(Selecionados(1), c.faixaNaoSelecionada);
  EsperarPassoUnico(antes, c.undo);

  // Run again on a selection that is already right: still its own step.
  host.ClearCalls();
  // Two more runs on a selection that is already correct must add two more undo steps of the same
  // name.
  Call(c.nome, c.comando);
  Call(c.nome, c.comando);
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{c.undo, c.undo}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PorCursor,
    ::testing::Values(
        CasoCursor{"SelecionarAntesCursor", SelecionarAntesCursor, "Selecionar Antes do Cursor",
                   {true, true, true, false, false}, {true}},
        CasoCursor{"SelecionarDepoisCursor", SelecionarDepoisCursor,
                   "Selecionar Depois do Cursor", {false, false, true, true, true}, {true}},
        CasoCursor{"SelecionarAntesCursorFaixa", SelecionarAntesCursorFaixa,
                   "Selecionar Antes do Cursor (Faixa)", {true, true, true, false, false}, {false}},
        CasoCursor{"SelecionarDepoisCursorFaixa", SelecionarDepoisCursorFaixa,
                   "Selecionar Depois do Cursor (Faixa)", {false, false, true, true, true},
                   {false}}),
    PeloNome());

// esperado is the colour value expected on each painted track or item.
struct CasoCor {
  const char* nome;
  void (*comando)();
  bool faixas;  // tracks, else items
  int esperado;
};
void PrintTo(const CasoCor& c, std::ostream* os) { *os << c.nome; }

// Fixed colours give each command the no-argument signature CasoCor needs. 255,0,0 is expected as
// 0x10000FF and 0,128,255 as 0x1FF8000: red sits in the low byte, green in the next and blue above
// it, plus 0x1000000.
void VermelhoItens() { AplicarCorItens(255, 0, 0); }
void AzulFaixas() { AplicarCorFaixas(0, 128, 255); }

class Cores : public ComandosTest, public ::testing::WithParamInterface<CasoCor> {};

TEST_P(Cores, PaintsTheSelectionWithoutAnUndoStep) {
  const CasoCor& c = GetParam();
  // In both modes the middle entry, the unselected item or the unselected track, holds 0x1000007
  // and must keep it, while the first and third entries are selected.
  auto um = host.AddTrack().Selected().Set("I_CUSTOMCOLOR", 0x1000042);
  um.Item(0.0, 1.0).Selected().Color(0x1000042);
  um.Item(2.0, 1.0).Color(0x1000007);
  host.AddTrack().Set("I_CUSTOMCOLOR", 0x1000007).Item(0.0, 1.0).Selected().Color(0x1000042);
  host.AddTrack().Selected().Set("I_CUSTOMCOLOR", 0x1000042);

  Call(c.nome, c.comando);

  std::vector<int> cores;
  if (c.faixas) {
    for (const auto& t : host.Tracks()) cores.push_back(t.color);
  } else {
    for (const auto& i : host.AllItems()) cores.push_back(i.color);
  }
  EXPECT_EQ(cores, (std::vector<int>{c.esperado, 0x1000007, c.esperado}));
  // Painting makes one redraw and leaves no undo step.
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 1);
  EXPECT_TRUE(host.UndoSteps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Cores,
    ::testing::Values(CasoCor{"AplicarCorItens", VermelhoItens, false, 0x10000FF},
                      CasoCor{"AplicarCorFaixas", AzulFaixas, true, 0x1FF8000},
                      CasoCor{"LimparCorItens", LimparCorItens, false, 0},
                      CasoCor{"LimparCorFaixas", LimparCorFaixas, true, 0}),
    PeloNome());

class CoresSemSelecao : public ComandosTest, public ::testing::WithParamInterface<CasoCor> {};

// With no selection only the matching count query is made, for tracks or for items, and nothing is
// written.
TEST_P(CoresSemSelecao, WriteNothingAndDoNotRedraw) {
  const CasoCor& c = GetParam();
  host.AddTrack().Set("I_CUSTOMCOLOR", 0x1000042).Item(0.0, 1.0).Color(0x1000042);
  const Estado antes = Guardar();
  Call(c.nome, c.comando);
  EXPECT_EQ(host.Calls(), std::vector<std::string>{c.faixas ? "CountSelectedTracks"
                                                            : "CountSelectedMediaItems"});
  EsperarNada(antes);
}

// esperado is unused by this suite, so every case gives 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, CoresSemSelecao,
    ::testing::Values(CasoCor{"AplicarCorItens", VermelhoItens, false, 0},
                      CasoCor{"AplicarCorFaixas", AzulFaixas, true, 0},
                      CasoCor{"LimparCorItens", LimparCorItens, false, 0},
                      CasoCor{"LimparCorFaixas", LimparCorFaixas, true, 0}),
    PeloNome());

}  // namespace
