// Bounce, glue, volume-envelope and project-render commands against the
// simulated host. The host's numbered actions are played by handlers that do
// what the host does, inside host undo steps, so the commands' own side shows:
// which actions run, in which order, on which selection, and what they tidy up.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Ids = std::vector<int>;
using Textos = std::vector<std::string>;

// Action ids as the host's Main_OnCommand receives them; host.CommandIds() lists the ids a command
// ran in order, so each expected list is built from these names.
constexpr int kColar = 40362;
constexpr int kEstereo = 41993;
constexpr int kMono = 40361;
constexpr int kAlternadaTakes = 40435;
constexpr int kEnvelope = 40693;
constexpr int kRenderizar = 42230;

class Bounce : public ComandosTest {
 protected:
  // What the host's glue action does: the selected items become one item,
  // on the first one's track, spanning them all, with a new source of
  // `canais` channels, and only that item stays selected.
  void ColarComo(int canais) {
    // The span runs from the earliest start to the latest end: items 1.0+1.0, 3.0+1.0 and 2.0+1.0
    // give start 1.0 and length 3.0. The selected items are copied into `selecionados` before any
    // is deleted, and the new item goes on the first one's track.
    host.OnCommand(kColar, [canais](hostsim::Host& h) {
      h.UndoStep("Glue items", [&] {
        auto selecionados = h.SelectedItems();
        double inicio = selecionados.front().position;
        double fim = selecionados.front().End();
        for (const auto& i : selecionados) {
          inicio = std::min(inicio, i.position);
          fim = std::max(fim, i.End());
        }
        const int faixa = selecionados.front().trackIndex;
        for (const auto& i : selecionados) h.DeleteItem(i.handle);
        h.Track(faixa).Item(inicio, fim - inicio).Source(48000, canais, {}).Selected();
      });
    });
  }

  // What the host's render-as-new-take actions do: each selected item gets a
  // new take of `canais` channels, appended last.
  void RenderComoTake(int acao, int canais) {
    // The new takes for all selected items are made inside one host step, so a render shows up as
    // a single undo step named "Render items as new take".
    host.OnCommand(acao, [canais](hostsim::Host& h) {
      h.UndoStep("Render items as new take", [&] {
        for (const auto& i : h.SelectedItems()) {
          h.Item(i.handle).Take(h.MakeSource(48000, canais, {}));
        }
      });
    });
  }

  // One entry per track in track order: 1.0 where effects are on, 0.0 where the command switched
  // them off.
  std::vector<double> FxPorFaixa() const {
    std::vector<double> r;
    for (const auto& t : host.Tracks()) r.push_back(t.fxEnabled);
    return r;
  }

  // The refresh comes once, as the last thing the command does.
  void EsperarAtualizacaoNoFim() {
    // A second refresh, or any call after it, fails here.
    EXPECT_EQ(host.CountCalls("UpdateArrange"), 1);
    ASSERT_FALSE(host.Calls().empty());
    EXPECT_EQ(host.Calls().back(), "UpdateArrange");
  }
};

// `acoes` is the whole list of action ids the command should run, in order; an empty list means it
// runs none.
struct CasoBounce {
  const char* nome;
  int canais;  // of the first selected item's source; -1 a take without source, -2 no take
  bool selecionado;
  Ids acoes;
};
void PrintTo(const CasoBounce& c, std::ostream* os) { *os << c.nome; }

class BouncePorCanais : public Bounce, public ::testing::WithParamInterface<CasoBounce> {};

// The item sits on a fresh track at 1.0 s for 2.0 s. Whatever its source, a selected item costs
// exactly one SetMediaTrackInfo_Value, the effects switch, and the command opens no undo step of
// its own and shows no message.
TEST_P(BouncePorCanais, RendersByTheChannelCountOfTheFirstSelectedItem) {
  const CasoBounce& c = GetParam();
  auto item = host.AddTrack().Item(1.0, 2.0);
  if (c.canais >= 0) item.Source(48000, c.canais, {});
  if (c.canais == -1) item.Take();
  item.Selected(c.selecionado);
  // Drops the setup's calls so the checks see only the command's.
  host.ClearCalls();

  Call("BounceInteligente", BounceInteligente);

  EXPECT_EQ(host.CommandIds(), c.acoes);
  EXPECT_EQ(host.CountCalls("SetMediaTrackInfo_Value"), c.selecionado ? 1 : 0);
  EsperarAtualizacaoNoFim();
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_TRUE(host.MessageBoxes().empty());
}

// Two channels or more take the stereo action, 0 and 1 the mono one; a take without a source also
// goes mono, while an item with no take, or no selected item, runs no action at all.
INSTANTIATE_TEST_SUITE_P(
    Casos, BouncePorCanais,
    ::testing::Values(CasoBounce{"mono", 1, true, {kMono}},
                      CasoBounce{"stereo", 2, true, {kEstereo}},
                      CasoBounce{"sixChannels", 6, true, {kEstereo}},
                      CasoBounce{"zeroChannels", 0, true, {kMono}},
                      CasoBounce{"takeWithoutSource", -1, true, {kMono}},
                      CasoBounce{"itemWithoutTake", -2, true, {}},
                      CasoBounce{"nothingSelected", 2, false, {}}),
    PeloNome());

// Three mono items on two tracks; the host glues them into one stereo item on
// the first track. The channel test, the effects switch and the take choice
// all see the glued item, not the three that were selected.
TEST_F(Bounce, SeveralItemsAreGluedFirstAndTheRestWorksOnWhatTheGlueLeft) {
  // The render handler, registered under kEstereo, appends a 2-channel take to whatever item is
  // selected when it runs, here the glued one.
  ColarComo(2);
  RenderComoTake(kEstereo, 2);
  auto a = host.AddTrack();
  a.Item(1.0, 1.0).Source(48000, 1, {}).Selected();
  a.Item(3.0, 1.0).Source(48000, 1, {}).Selected();
  host.AddTrack().Item(2.0, 1.0).Source(48000, 1, {}).Selected();
  // A third, empty track: its effects must stay on, like those of track 1, which lost its item to
  // the glue.
  host.AddTrack();

  Call("BounceInteligente", BounceInteligente);

  EXPECT_EQ(host.CommandIds(), (Ids{kColar, kEstereo}));
  // Commands()[1] holds the selection at the moment the render ran: only the glued item, from 1.0
  // s for 3.0 s.
  ASSERT_EQ(host.Commands()[1].selectedItems.size(), 1u);
  EXPECT_DOUBLE_EQ(host.Commands()[1].selectedItems[0].position, 1.0);
  EXPECT_DOUBLE_EQ(host.Commands()[1].selectedItems[0].length, 3.0);
  // Only track 0, where the glued item sits, has its effects switched off.
  EXPECT_EQ(FxPorFaixa(), (std::vector<double>{0.0, 1.0, 1.0}));
  auto selecionados = host.SelectedItems();
  ASSERT_EQ(selecionados.size(), 1u);
  EXPECT_EQ(selecionados[0].takes.size(), 2u);
  // The appended take, index 1, is the active one afterwards.
  EXPECT_EQ(selecionados[0].activeTake, 1);
  // Only the host's two steps are recorded: the command wraps them in no undo block of its own.
  EXPECT_EQ(host.UndoSteps(), (Textos{"Glue items", "Render items as new take"}));
}

struct CasoAlternada {
  int estado;
  Ids acoes;
};
void PrintTo(const CasoAlternada& c, std::ostream* os) { *os << "estado " << c.estado; }

class Alternada : public Bounce, public ::testing::WithParamInterface<CasoAlternada> {};

// A stereo item exists but none is selected, so only the take toggle's state matters: state 1 runs
// it, while 0, 2 and -1 do not.
TEST_P(Alternada, WithNothingSelectedOnlyTheTakeToggleRunsAndOnlyWhenOn) {
  host.AddTrack().Item(1.0, 1.0).Source(48000, 2, {});
  host.SetToggleState(kAlternadaTakes, GetParam().estado);
  host.ClearCalls();
  Call("BounceInteligente", BounceInteligente);
  EXPECT_EQ(host.CommandIds(), GetParam().acoes);
  EsperarAtualizacaoNoFim();
}

INSTANTIATE_TEST_SUITE_P(Estados, Alternada,
                         ::testing::Values(CasoAlternada{0, {}},
                                           CasoAlternada{1, {kAlternadaTakes}},
                                           CasoAlternada{2, {}}, CasoAlternada{-1, {}}),
                         PeloTexto());

struct CasoGlue {
  const char* nome;
  void (*comando)();
  int selecionados;
  Ids acoes;
};
void PrintTo(const CasoGlue& c, std::ostream* os) { *os << c.nome; }

class Glue : public Bounce, public ::testing::WithParamInterface<CasoGlue> {};

// Unlike the bounce, the glue commands run their render also with nothing
// selected and whatever the channels.
TEST_P(Glue, RunsItsRenderAfterTheGlueOfSeveralItems) {
  const CasoGlue& c = GetParam();
  auto faixa = host.AddTrack();
  // Items at 0, 2 and 4 s, the first `c.selecionados` of them selected; none has a take or a
  // source.
  for (int k = 0; k < 3; ++k) faixa.Item(k * 2.0, 1.0).Selected(k < c.selecionados);
  // What the glue makes of them is not this test's concern.
  host.OnCommand(kColar, [](hostsim::Host&) {});
  host.ClearCalls();

  Call(c.nome, c.comando);

  EXPECT_EQ(host.CommandIds(), c.acoes);
  EsperarAtualizacaoNoFim();
  EXPECT_TRUE(host.UndoSteps().empty());
}

// Three selected items put the glue action before the render; zero or one go straight to the
// render.
INSTANTIATE_TEST_SUITE_P(
    Casos, Glue,
    ::testing::Values(CasoGlue{"StereoNone", StereoRender, 0, {kEstereo}},
                      CasoGlue{"StereoOne", StereoRender, 1, {kEstereo}},
                      CasoGlue{"StereoThree", StereoRender, 3, {kColar, kEstereo}},
                      CasoGlue{"MonoNone", MonoRender, 0, {kMono}},
                      CasoGlue{"MonoOne", MonoRender, 1, {kMono}},
                      CasoGlue{"MonoThree", MonoRender, 3, {kColar, kMono}}),
    PeloNome());

// Two stereo items are glued as stereo and then rendered as a mono take; with the take toggle on
// (state 1) the toggle action runs last.
TEST_F(Bounce, MonoRenderLeavesTheNewTakeActiveAndTheTrackEffectsOff) {
  ColarComo(2);
  RenderComoTake(kMono, 1);
  host.SetToggleState(kAlternadaTakes, 1);
  auto faixa = host.AddTrack();
  faixa.Item(1.0, 1.0).Source(48000, 2, {}).Selected();
  faixa.Item(2.0, 1.0).Source(48000, 2, {}).Selected();

  Call("MonoRender", MonoRender);

  EXPECT_EQ(host.CommandIds(), (Ids{kColar, kMono, kAlternadaTakes}));
  auto itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  // No handler plays the toggle action, so what is seen here is what the command and the render
  // left: the mono take, index 1, active.
  EXPECT_EQ(itens[0].activeTake, 1);
  EXPECT_EQ(itens[0].Active()->source, itens[0].takes[1].source);
  EXPECT_EQ(FxPorFaixa(), std::vector<double>{0.0});
}

// `uma` has one take, `tres` three, `semTake` none, and `fora` three but is not selected.
TEST_F(Bounce, AtivarUltimaTakeMakesTheLastTakeActiveOnSelectedItemsOnly) {
  auto faixa = host.AddTrack();
  auto uma = faixa.Item(0.0, 1.0).Take().Selected();
  auto tres = faixa.Item(2.0, 1.0).Take().Take().Take().Selected();
  auto semTake = faixa.Item(4.0, 1.0).Selected();
  auto fora = faixa.Item(6.0, 1.0).Take().Take().Take();
  // Take 0 is made active on both three-take items, so a switch to the last take shows.
  SetActiveTake(GetTake(tres, 0));
  SetActiveTake(GetTake(fora, 0));
  host.ClearCalls();

  Call("AtivarUltimaTake", AtivarUltimaTake);

  EXPECT_EQ(host.ItemOf(uma).activeTake, 0);
  EXPECT_EQ(host.ItemOf(tres).activeTake, 2);
  EXPECT_EQ(host.ItemOf(semTake).activeTake, -1);
  EXPECT_EQ(host.ItemOf(fora).activeTake, 0);
  // Two SetActiveTake calls: `uma` gets one even though its only take is already active, `semTake`
  // is passed over, and `fora`, unselected, keeps take 0.
  EXPECT_EQ(host.CountCalls("SetActiveTake"), 2);
  // The take asked for is the last index, count minus one: 0 for `uma`, 2 for `tres`.
  EXPECT_EQ(Chamadas({"GetTake"}), (Textos{"GetTake 0", "GetTake 2"}));
  EsperarAtualizacaoNoFim();
}

TEST_F(Bounce, DesativarFxSwitchesOffTheTracksOfSelectedItemsOncePerItem) {
  auto primeira = host.AddTrack();
  primeira.Item(0.0, 1.0).Selected();
  primeira.Item(2.0, 1.0).Selected();
  host.AddTrack().Item(0.0, 1.0);
  host.AddTrack().Item(5.0, 1.0).Selected();
  host.ClearCalls();

  Call("DesativarFxFaixasDosItens", DesativarFxFaixasDosItens);

  // Track 1's item is unselected, so only tracks 0 and 2 go off. Track 0 holds two selected items
  // and is switched off twice: one call per item, not per track.
  EXPECT_EQ(FxPorFaixa(), (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(Chamadas({"SetMediaTrackInfo_Value"}),
            (Textos{"SetMediaTrackInfo_Value I_FXEN 0", "SetMediaTrackInfo_Value I_FXEN 0",
                    "SetMediaTrackInfo_Value I_FXEN 0"}));
  // Unlike the other commands here, this one makes no refresh call.
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 0);
}

// A host that answers null for the second selected item.
decltype(GetSelectedMediaItem) SelecionadoOriginal = nullptr;
// Index 1 answers null; every other index goes through to the saved host function.
MediaItem* SemSegundoItem(ReaProject* projeto, int i) {
  return i == 1 ? nullptr : SelecionadoOriginal(projeto, i);
}

TEST_F(Bounce, NullItemsFromTheHostArePassedOver) {
  auto faixa = host.AddTrack();
  auto a = faixa.Item(0.0, 1.0).Take().Take().Selected();
  faixa.Item(2.0, 1.0).Take().Take().Selected();
  SetActiveTake(GetTake(a, 0));
  // Saved before the swap: afterwards GetSelectedMediaItem points at SemSegundoItem, which would
  // then call itself.
  SelecionadoOriginal = GetSelectedMediaItem;
  // The swap lasts to the end of the test, so both commands below see the null.
  TrocaSlot troca(GetSelectedMediaItem, &SemSegundoItem);
  host.ClearCalls();

  Call("DesativarFxFaixasDosItens", DesativarFxFaixasDosItens);
  Call("AtivarUltimaTake", AtivarUltimaTake);

  // Each command acts on the first item alone and goes on past the null: one effects call, one
  // take change, and item `a` goes from take 0 to its last, take 1.
  EXPECT_EQ(host.CountCalls("SetMediaTrackInfo_Value"), 1);
  EXPECT_EQ(host.CountCalls("SetActiveTake"), 1);
  EXPECT_EQ(host.ItemOf(a).activeTake, 1);
}

struct CasoRecusaEnvelope {
  const char* nome;
  bool item;
  const char* texto;
};
void PrintTo(const CasoRecusaEnvelope& c, std::ostream* os) { *os << c.nome; }

class RecusaEnvelope : public Bounce, public ::testing::WithParamInterface<CasoRecusaEnvelope> {};

// The first item, with no take, is selected only in the noActiveTake case; the second has a take
// but is never selected, so noItem sees no selection at all.
TEST_P(RecusaEnvelope, RefusesWithAnErrorAndChangesNothing) {
  const CasoRecusaEnvelope& c = GetParam();
  auto faixa = host.AddTrack();
  faixa.Item(0.0, 1.0).Selected(c.item);  // without a take
  faixa.Item(2.0, 1.0).Take();
  const Estado antes = Guardar();

  Call("VolEnvelope", VolEnvelope);

  EsperarRecusa(antes, c.texto, "Erro");
  // The refusal comes before any host action runs.
  EXPECT_TRUE(host.Commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaEnvelope,
    ::testing::Values(
        CasoRecusaEnvelope{"noItem", false, "Nenhum item de midia selecionado."},
        CasoRecusaEnvelope{"noActiveTake", true, "Nenhuma take ativa."}),
    PeloNome());

// Three items are selected; only the first, which has a take, should be alone in the selection
// when the action runs.
TEST_F(Bounce, VolEnvelopeRunsTheActionOnTheFirstSelectedItemAloneInOneStep) {
  auto faixa = host.AddTrack();
  MediaItem* primeiro = faixa.Item(0.0, 1.0).Take().Selected();
  faixa.Item(2.0, 1.0).Take().Selected();
  host.AddTrack().Item(1.0, 1.0).Selected();
  // The handler's own host step nests inside the command's block, so only the command's name is
  // recorded as a step.
  host.OnCommand(kEnvelope, [](hostsim::Host& h) { h.UndoStep("Envelope", [] {}); });
  const Estado antes = Guardar();
  host.ClearCalls();

  Call("VolEnvelope", VolEnvelope);

  ASSERT_EQ(host.Commands().size(), 1u);
  ASSERT_EQ(host.Commands()[0].selectedItems.size(), 1u);
  EXPECT_EQ(host.Commands()[0].selectedItems[0].handle, primeiro);
  // The order: open the block, clear the selection, select the first item, run the action, close
  // the block under its name, refresh.
  EXPECT_EQ(Chamadas({"Undo_BeginBlock2", "SelectAllMediaItems", "SetMediaItemSelected",
                      "Main_OnCommand", "Undo_EndBlock2", "UpdateArrange"}),
            (Textos{"Undo_BeginBlock2", "SelectAllMediaItems false", "SetMediaItemSelected true",
                    "Main_OnCommand 40693 0",
                    "Undo_EndBlock2 \"Acionar Take Volume Envelope\" -1", "UpdateArrange"}));
  // The command leaves the single-item selection in place.
  ASSERT_EQ(host.SelectedItems().size(), 1u);
  EXPECT_EQ(host.SelectedItems()[0].handle, primeiro);
  // Undoing the one step brings back the original three-item selection, which the next line
  // checks.
  EsperarPassoUnico(antes, "Acionar Take Volume Envelope");
  EXPECT_EQ(host.SelectedItems().size(), 3u);
}

class Render : public Bounce {
 protected:
  // Known starting values for the bounds flag and the file pattern, so each case can tell what the
  // command set.
  void SetUp() override {
    Bounce::SetUp();
    host.SetProjectInfo("RENDER_BOUNDSFLAG", 0.0);
    host.SetProjectInfoString("RENDER_PATTERN", "$project");
  }
};

struct CasoRender {
  const char* nome;
  bool regioes;
  hostsim::Range selecao;
  std::vector<hostsim::Range> renderizado;  // what the host's render covers
  const char* padrao;
  hostsim::Range selecaoDepois;
};
void PrintTo(const CasoRender& c, std::ostream* os) { *os << c.nome; }

class RenderLimites : public Render, public ::testing::WithParamInterface<CasoRender> {};

// Items from 2.0 s to 5.0 s and from 7.5 s to 9.0 s on two tracks, none selected.
TEST_P(RenderLimites, RendersWhatTheProjectHolds) {
  const CasoRender& c = GetParam();
  host.AddTrack().Item(7.5, 1.5);
  host.AddTrack().Item(2.0, 3.0);
  // Region bounds differ from the item span, so a render of the regions cannot be taken for one of
  // the items.
  if (c.regioes) {
    host.AddRegion(1.0, 3.0, "A");
    host.AddRegion(6.0, 8.5, "B");
  }
  host.SetTimeSelection(c.selecao.start, c.selecao.end);
  const Estado antes = Guardar();

  Call("RenderProjeto", RenderProjeto);

  // Exactly one render action, and its recorded ranges, pattern and action id are compared with
  // the case.
  EXPECT_EQ(host.CommandIds(), Ids{kRenderizar});
  ASSERT_EQ(host.Renders().size(), 1u);
  const hostsim::RenderCall& r = host.Renders()[0];
  EXPECT_EQ(r.action, kRenderizar);
  ASSERT_EQ(r.ranges.size(), c.renderizado.size());
  for (std::size_t i = 0; i < r.ranges.size(); ++i) {
    EXPECT_EQ(r.ranges[i].start, c.renderizado[i].start) << i;
    EXPECT_EQ(r.ranges[i].end, c.renderizado[i].end) << i;
  }
  EXPECT_EQ(r.pattern, c.padrao);
  // The time selection after the call is checked too: the item-span cases leave it set to the
  // span.
  EXPECT_EQ(host.TimeSelection().start, c.selecaoDepois.start);
  EXPECT_EQ(host.TimeSelection().end, c.selecaoDepois.end);
  // Project content and undo history stay as they were.
  EXPECT_EQ(Projeto(), antes.projeto);
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_TRUE(host.MessageBoxes().empty());
}

// Regions win over any time selection and switch the pattern to $region; without regions a
// non-empty time selection is rendered as it is; an empty one (3.0..3.0) or none falls back to the
// items, 2.0 s to 9.0 s, and leaves that span as the time selection.
INSTANTIATE_TEST_SUITE_P(
    Casos, RenderLimites,
    ::testing::Values(
        CasoRender{"regionsWinOverTimeSelection", true, {4.0, 6.0}, {{1.0, 3.0}, {6.0, 8.5}},
                   "$region", {4.0, 6.0}},
        CasoRender{"regionsAlone", true, {0.0, 0.0}, {{1.0, 3.0}, {6.0, 8.5}}, "$region",
                   {0.0, 0.0}},
        CasoRender{"timeSelection", false, {4.0, 6.0}, {{4.0, 6.0}}, "$project", {4.0, 6.0}},
        CasoRender{"emptyTimeSelectionGivesItemSpan", false, {3.0, 3.0}, {{2.0, 9.0}},
                   "$project", {2.0, 9.0}},
        CasoRender{"noTimeSelectionGivesItemSpan", false, {0.0, 0.0}, {{2.0, 9.0}}, "$project",
                   {2.0, 9.0}}),
    PeloNome());

// A track and a marker but no item count as an empty project: the command refuses and leaves the
// bounds flag and pattern at the SetUp values.
TEST_F(Render, AnEmptyProjectIsRefusedAndNothingRenders) {
  host.AddTrack();
  host.AddMarker(2.0, "so um marcador");
  const Estado antes = Guardar();

  Call("RenderProjeto", RenderProjeto);

  EsperarRecusa(antes, "Projeto vazio.", "Lumora");
  EXPECT_TRUE(host.Commands().empty());
  EXPECT_TRUE(host.Renders().empty());
  EXPECT_EQ(host.ProjectInfo("RENDER_BOUNDSFLAG"), 0.0);
  EXPECT_EQ(host.ProjectInfoString("RENDER_PATTERN"), "$project");
}

// Items 4.0+1.0 and 1.0+0.5, one of them selected, so selection plays no part. The time selection
// is read first, then position and length of each item in turn; the span 1 to 5, earliest start to
// latest end, becomes the time selection before the bounds flag is set to 2.
TEST_F(Render, TheItemSpanReadsPositionThenLengthOfEveryItem) {
  host.AddTrack().Item(4.0, 1.0);
  host.AddTrack().Item(1.0, 0.5).Selected();
  host.ClearCalls();

  Call("RenderProjeto", RenderProjeto);

  EXPECT_EQ(Chamadas({"GetMediaItemInfo_Value", "GetSet_LoopTimeRange", "GetSetProjectInfo"}),
            (Textos{"GetSet_LoopTimeRange get time selection",
                    "GetMediaItemInfo_Value D_POSITION", "GetMediaItemInfo_Value D_LENGTH",
                    "GetMediaItemInfo_Value D_POSITION", "GetMediaItemInfo_Value D_LENGTH",
                    "GetSet_LoopTimeRange set time selection 1 5",
                    "GetSetProjectInfo RENDER_BOUNDSFLAG set 2"}));
}

}  // namespace
