// Transport, recording and view commands against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Transporte = ComandosTest;

// Comparing the whole call log to a single entry means any extra host call made by ExecutarAcao
// fails the test, not just a wrong id or flag.
TEST_F(Transporte, ExecutarAcaoRunsTheActionWithFlagZeroAndNothingElse) {
  Call("ExecutarAcao", [] { ExecutarAcao(40001); });
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"Main_OnCommand"});
  ASSERT_EQ(host.Commands().size(), 1u);
  EXPECT_EQ(host.Commands()[0].id, 40001);
  EXPECT_EQ(host.Commands()[0].flag, 0);
}

// One row per combination of the two toggles and the variable's size; acoes is the exact, ordered
// list of command ids the host must receive.
struct CasoPreparar {
  const char* nome;
  int estado40145;
  int estado1161;
  int tamanhoVariavel;  // 0: the host has no such variable
  std::vector<int> acoes;
  // Expected value of "promptendrec" afterwards; the host seeds it with 1, so 1 means the variable
  // was left untouched.
  long long promptendrec;
};
// Prints only the row's name, so a failing case is reported by name rather than by its vectors.
void PrintTo(const CasoPreparar& c, std::ostream* os) { *os << c.nome; }

class PrepararGravacao : public ComandosTest, public ::testing::WithParamInterface<CasoPreparar> {};

TEST_P(PrepararGravacao, RunsTheActionsAndClearsThePromptOnlyAtFourBytes) {
  const CasoPreparar& c = GetParam();
  host.SetToggleState(40145, c.estado40145);
  host.SetToggleState(1161, c.estado1161);
  // Only a 4-byte variable is expected to be cleared to 0; the 8- and 2-byte rows expect the
  // seeded 1 to survive.
  host.SetConfigVar("promptendrec", c.tamanhoVariavel, 1);

  Call("PrepararAmbienteGravacao", PrepararAmbienteGravacao);

  // 40753 always runs first. 40145 follows only when its toggle is exactly 1, and a 1161 toggle of
  // 1 runs 1162, not 1161. The "stateOtherThanOne" row shows that states 2 and -1 count as off.
  EXPECT_EQ(host.CommandIds(), c.acoes);
  if (c.tamanhoVariavel != 0) {
    EXPECT_EQ(host.ConfigVar("promptendrec"), c.promptendrec);
  }
  // The variable is asked for after the actions, always.
  EXPECT_EQ(host.Calls().back(), "get_config_var");
  EXPECT_TRUE(host.UndoSteps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PrepararGravacao,
    ::testing::Values(CasoPreparar{"togglesOff", 0, 0, 4, {40753}, 0},
                      CasoPreparar{"toggle40145On", 1, 0, 4, {40753, 40145}, 0},
                      CasoPreparar{"toggle1161On_runs1162", 0, 1, 4, {40753, 1162}, 0},
                      CasoPreparar{"bothOn", 1, 1, 4, {40753, 40145, 1162}, 0},
                      CasoPreparar{"stateOtherThanOne", 2, -1, 4, {40753}, 0},
                      CasoPreparar{"variableOf8Bytes", 0, 0, 8, {40753}, 1},
                      CasoPreparar{"variableOf2Bytes", 0, 0, 2, {40753}, 1},
                      CasoPreparar{"noVariable", 0, 0, 0, {40753}, 0}),
    PeloNome());

// Expected answers of the three queries for one play-state bitmask and record-toggle state. The
// rows show EstaGravando follows bit 4 alone: 4, 5 and 6 are true, while 0, 1 and 2 are false.
struct CasoConsulta {
  int playState;
  int estado1013;
  bool gravando;
  bool gravacaoAtiva;
  bool tocandoSemGravar;
};
void PrintTo(const CasoConsulta& c, std::ostream* os) {
  *os << "playState " << c.playState << " toggle " << c.estado1013;
}

class Consultas : public ComandosTest, public ::testing::WithParamInterface<CasoConsulta> {};

TEST_P(Consultas, ReadPlayStateBitsAndRecordToggle) {
  const CasoConsulta& c = GetParam();
  host.SetPlayState(c.playState);
  host.SetToggleState(1013, c.estado1013);
  EXPECT_EQ(Call("EstaGravando", EstaGravando), c.gravando);
  EXPECT_EQ(Call("GravacaoAtiva", GravacaoAtiva), c.gravacaoAtiva);
  // Clearing here makes the count below cover only TocandoSemGravar's own calls, not those of the
  // two earlier queries.
  host.ClearCalls();
  EXPECT_EQ(Call("TocandoSemGravar", TocandoSemGravar), c.tocandoSemGravar);
  // The record toggle is asked only while the play bit is set.
  EXPECT_EQ(host.CountCalls("GetToggleCommandState"), (c.playState & 1) ? 1 : 0);
}

// TocandoSemGravar is true only in rows with the play bit set and toggle 1013 at 0, for example
// 1/0 and 5/0. With toggle 1, as in 1/1 and 5/1, it is false.
INSTANTIATE_TEST_SUITE_P(Casos, Consultas,
                         ::testing::Values(CasoConsulta{0, 0, false, false, false},
                                           CasoConsulta{1, 0, false, false, true},
                                           CasoConsulta{1, 1, false, true, false},
                                           CasoConsulta{2, 0, false, false, false},
                                           CasoConsulta{4, 1, true, true, false},
                                           CasoConsulta{5, 1, true, true, false},
                                           CasoConsulta{5, 0, true, false, true},
                                           CasoConsulta{6, 2, true, false, false}),
                         PeloTexto());

TEST_F(Transporte, PararTudoDeselectsRunsTheThreeActionsThenDisarmsEveryTrack) {
  // Two armed tracks, each with a selected item, the first also selected; afterwards neither items
  // nor arming may remain.
  auto t1 = host.AddTrack().Set("I_RECARM", 1.0).Selected();
  t1.Item(0.0, 1.0).Selected();
  host.AddTrack().Set("I_RECARM", 1.0).Item(2.0, 1.0).Selected();

  Call("PararTudo", PararTudo);

  // Items are deselected before the three commands run, each with flag 0. Each armed track is then
  // disarmed separately, and a single UpdateArrange closes the sequence.
  EXPECT_EQ(Chamadas({"SelectAllMediaItems", "Main_OnCommand", "SetMediaTrackInfo_Value",
                      "UpdateArrange"}),
            (std::vector<std::string>{"SelectAllMediaItems false", "Main_OnCommand 40297 0",
                                      "Main_OnCommand 40020 0", "Main_OnCommand 1016 0",
                                      "SetMediaTrackInfo_Value I_RECARM 0",
                                      "SetMediaTrackInfo_Value I_RECARM 0", "UpdateArrange"}));
  EXPECT_TRUE(host.SelectedItems().empty());
  for (const auto& t : host.Tracks()) EXPECT_EQ(t.recArm, 0.0);
  EXPECT_TRUE(host.UndoSteps().empty());
}

// Row for ExecutarGravacao; selecionadas holds 0-based track indexes, so {0, 2} arms the first and
// third of three tracks.
struct CasoGravacao {
  const char* nome;
  int estado1013;
  std::vector<double> armadas;  // "I_RECARM" of tracks 1 to 3
  std::vector<int> selecionadas;
  std::vector<int> acoes;
  std::vector<double> armadasDepois;
  bool aviso;
};
void PrintTo(const CasoGravacao& c, std::ostream* os) { *os << c.nome; }

class Gravacao : public ComandosTest, public ::testing::WithParamInterface<CasoGravacao> {};

// The rows fix the decision order. Record toggle 1013 on runs 40328 and disarms every track.
// Otherwise, any track already armed (I_RECARM exactly 1) records with 1013 and leaves arming
// alone. Otherwise, the selected tracks are armed before 1013 runs. With no armed and no selected
// track, the call is refused with a message.
TEST_P(Gravacao, ChoosesBetweenStoppingRecordingAndArming) {
  const CasoGravacao& c = GetParam();
  host.SetToggleState(1013, c.estado1013);
  for (double arm : c.armadas) host.AddTrack().Set("I_RECARM", arm);
  for (int i : c.selecionadas) host.Track(i).Selected();
  // Snapshot taken before the call so a refusal can be checked to have changed nothing.
  const Estado antes = Guardar();

  Call("ExecutarGravacao", ExecutarGravacao);

  EXPECT_EQ(host.CommandIds(), c.acoes);
  std::vector<double> depois;
  for (const auto& t : host.Tracks()) depois.push_back(t.recArm);
  EXPECT_EQ(depois, c.armadasDepois);
  EXPECT_TRUE(host.UndoSteps().empty());
  if (c.aviso) {
    EsperarRecusa(antes, "Nenhuma faixa selecionada. Selecione uma faixa para gravar.", "Lumora");
    EXPECT_EQ(host.CountCalls("TrackList_AdjustWindows"), 0);
    EXPECT_EQ(host.CountCalls("UpdateTimeline"), 0);
  } else {
    EXPECT_TRUE(host.MessageBoxes().empty());
    // Whatever commands and arm changes ran, the track-list adjust and the timeline update must be
    // the last two of these calls, in that order.
    auto fim = Chamadas({"Main_OnCommand", "SetMediaTrackInfo_Value", "TrackList_AdjustWindows",
                         "UpdateTimeline"});
    ASSERT_GE(fim.size(), 2u);
    EXPECT_EQ(fim[fim.size() - 2], "TrackList_AdjustWindows false");
    EXPECT_EQ(fim.back(), "UpdateTimeline");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Gravacao,
    ::testing::Values(
        CasoGravacao{"recordingOn_stopsAndDisarmsAll", 1, {1, 0, 1}, {1}, {40328}, {0, 0, 0},
                     false},
        CasoGravacao{"armedTrack_recordsWithoutArmingSelection", 0, {0, 1, 0}, {0}, {1013},
                     {0, 1, 0}, false},
        CasoGravacao{"armedTrackAndNoSelection_recordsWithoutAsking", 0, {0, 0, 1}, {}, {1013},
                     {0, 0, 1}, false},
        CasoGravacao{"noneArmed_armsSelectedThenRecords", 0, {0, 0, 0}, {0, 2}, {1013},
                     {1, 0, 1}, false},
        CasoGravacao{"noneArmedNoneSelected_refuses", 0, {0, 0, 0}, {}, {}, {0, 0, 0}, true},
        CasoGravacao{"armValueOtherThanOne_isNotArmed", 0, {2, 0, 0}, {}, {}, {2, 0, 0},
                     true}),
    PeloNome());

// Arming must happen before 1013 runs, so recording starts with the selected track already armed.
TEST_F(Transporte, ExecutarGravacaoArmsBeforeItStartsRecording) {
  host.AddTrack().Selected();
  Call("ExecutarGravacao", ExecutarGravacao);
  EXPECT_EQ(Chamadas({"Main_OnCommand", "SetMediaTrackInfo_Value"}),
            (std::vector<std::string>{"SetMediaTrackInfo_Value I_RECARM 1",
                                      "Main_OnCommand 1013 0"}));
}

TEST_F(Transporte, AbrirDiretorioRunsItsAction) {
  Call("AbrirDiretorio", AbrirDiretorio);
  EXPECT_EQ(host.CommandIds(), std::vector<int>{42411});
}

// The last step selects track 2's item first and track 1's item second, yet track 1 wins. So
// "first" means first in track order, not first selected, and the selected track 2 is overridden.
TEST_F(Transporte, FaixaAlvoPrefersTheFirstSelectedItemsTrack) {
  host.AddTrack();
  host.AddTrack();
  host.AddTrack();
  EXPECT_EQ(Call("FaixaAlvo", FaixaAlvo), nullptr);

  host.Track(2).Selected();
  EXPECT_EQ(Call("FaixaAlvo", FaixaAlvo), host.Track(2).handle());

  host.Track(2).Item(5.0, 1.0).Selected();
  host.Track(1).Item(9.0, 1.0).Selected();
  EXPECT_EQ(Call("FaixaAlvo", FaixaAlvo), host.Track(1).handle());
}

struct CasoNavegacao {
  bool proximo;  // NextItemEnd, else PrevItemStart
  double cursor;
  double esperado;  // < 0: the cursor is not moved
};
void PrintTo(const CasoNavegacao& c, std::ostream* os) {
  *os << (c.proximo ? "next from " : "previous from ") << c.cursor;
}

class Navegacao : public ComandosTest, public ::testing::WithParamInterface<CasoNavegacao> {};

// Items span 3–5, 1–2 and 6–7 and are added out of time order, so the edges found must not depend
// on creation order.
TEST_P(Navegacao, StepsToTheNearestEdgeBeyondAMillisecond) {
  const CasoNavegacao& c = GetParam();
  auto faixa = host.AddTrack();
  faixa.Item(3.0, 2.0);
  faixa.Item(1.0, 1.0);
  faixa.Item(6.0, 1.0);
  // Item starts are 1, 3 and 6; ends are 2, 5 and 7. An edge counts only if it lies more than 1 ms
  // from the cursor in the chosen direction.
  host.SetCursor(c.cursor);

  if (c.proximo) {
    Call("NextItemEnd", NextItemEnd);
  } else {
    Call("PrevItemStart", PrevItemStart);
  }

  if (c.esperado < 0) {
    EXPECT_EQ(host.CountCalls("SetEditCurPos"), 0);
    EXPECT_EQ(host.Cursor(), c.cursor);
  } else {
    EXPECT_EQ(Chamadas({"SetEditCurPos"}),
              std::vector<std::string>{"SetEditCurPos " + G(c.esperado) + " moveview"});
    EXPECT_DOUBLE_EQ(host.Cursor(), c.esperado);
  }
  EXPECT_TRUE(host.UndoSteps().empty());
}

// For example, PrevItemStart from 3.0005 skips the start at 3.0, which is within 1 ms, and lands
// on 1.0, while from 3.002 it lands on 3.0. With no earlier start it goes to 0.0. NextItemEnd past
// the last end at 7 leaves the cursor where it was.
INSTANTIATE_TEST_SUITE_P(Casos, Navegacao,
                         ::testing::Values(CasoNavegacao{false, 3.0, 1.0},
                                           CasoNavegacao{false, 3.0005, 1.0},
                                           CasoNavegacao{false, 3.002, 3.0},
                                           CasoNavegacao{false, 10.0, 6.0},
                                           CasoNavegacao{false, 1.0, 0.0},
                                           CasoNavegacao{false, 0.5, 0.0},
                                           CasoNavegacao{true, 2.0, 5.0},
                                           CasoNavegacao{true, 1.9995, 5.0},
                                           CasoNavegacao{true, 1.998, 2.0},
                                           CasoNavegacao{true, 0.0, 2.0},
                                           CasoNavegacao{true, 7.0, -1.0},
                                           CasoNavegacao{true, 9.0, -1.0}),
                         PeloTexto());

// Each step lands exactly on a start, and the 1 ms rule makes the next step pass over it: 5 → 3 →
// 1, then 0 once no start remains.
TEST_F(Transporte, RepeatedPrevItemStartWalksBackOverEveryStart) {
  auto faixa = host.AddTrack();
  faixa.Item(1.0, 1.0);
  faixa.Item(3.0, 1.0);
  host.SetCursor(5.0);
  std::vector<double> cursores;
  for (int i = 0; i < 3; ++i) {
    Call("PrevItemStart", PrevItemStart);
    cursores.push_back(host.Cursor());
  }
  EXPECT_EQ(cursores, (std::vector<double>{3.0, 1.0, 0.0}));
}

// Items at 1.0 on track 1 and at 2.0 on track 2; the cursor at 5.0.
struct CasoCandidatos {
  // Only one track's items are candidates, so which track is chosen decides whether the 2.0 item
  // (track 2) or the 1.0 item (track 1) is found.
  const char* nome;
  std::vector<int> faixasSelecionadas;
  std::vector<int> itensSelecionados;  // by track
  double esperado;
};
void PrintTo(const CasoCandidatos& c, std::ostream* os) { *os << c.nome; }

class Candidatos : public ComandosTest, public ::testing::WithParamInterface<CasoCandidatos> {};

TEST_P(Candidatos, NavigationLooksAtTheTargetTrackOnly) {
  const CasoCandidatos& c = GetParam();
  auto um = host.AddTrack();
  auto dois = host.AddTrack();
  // The array is indexed by track, so itensSelecionados entries select that track's single item.
  MediaItem* itens[] = {um.Item(1.0, 0.5), dois.Item(2.0, 0.5)};
  for (int f : c.faixasSelecionadas) host.Track(f).Selected();
  for (int f : c.itensSelecionados) host.Item(itens[f]).Selected();
  host.SetCursor(5.0);
  Call("PrevItemStart", PrevItemStart);
  EXPECT_EQ(host.Cursor(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Candidatos,
    ::testing::Values(CasoCandidatos{"nothingSelected_everyItem", {}, {}, 2.0},
                      CasoCandidatos{"selectedTrack", {0}, {}, 1.0},
                      CasoCandidatos{"selectedItemBeatsSelectedTrack", {1}, {0}, 1.0},
                      CasoCandidatos{"firstSelectedItemsTrack", {}, {0, 1}, 1.0}),
    PeloNome());

TEST_F(Transporte, VerSelecaoZoomsOnTheSelectedItems) {
  host.AddTrack().Item(1.0, 1.0).Selected();
  const Estado antes = Guardar();
  Call("VerSelecao", VerSelecao);
  // The zoom command 41622 runs inside one undo block named "Ver Selecao" with flag -1, and the
  // arrange view is refreshed before the block closes.
  EXPECT_EQ(Chamadas({"Undo_BeginBlock2", "Main_OnCommand", "UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"Undo_BeginBlock2", "Main_OnCommand 41622 0",
                                      "UpdateArrange", "Undo_EndBlock2 \"Ver Selecao\" -1"}));
  EsperarPassoUnico(antes, "Ver Selecao");
}

// With no item selected, the selected track's items are selected only while 41622 runs. The
// command saw both items of track index 1, and afterwards the selection is empty and the project
// equals the snapshot, yet one undo step is still recorded.
TEST_F(Transporte, VerSelecaoSelectsTheTracksItemsOnlyForTheZoom) {
  auto um = host.AddTrack();
  um.Item(0.0, 1.0);
  auto dois = host.AddTrack().Selected();
  dois.Item(2.0, 1.0);
  dois.Item(4.0, 1.0);
  const Estado antes = Guardar();

  Call("VerSelecao", VerSelecao);

  ASSERT_EQ(host.Commands().size(), 1u);
  EXPECT_EQ(host.Commands()[0].id, 41622);
  ASSERT_EQ(host.Commands()[0].selectedItems.size(), 2u);
  EXPECT_EQ(host.Commands()[0].selectedItems[0].trackIndex, 1);
  EXPECT_EQ(host.Commands()[0].selectedItems[1].trackIndex, 1);
  EXPECT_TRUE(host.SelectedItems().empty());
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Ver Selecao"});
}

// Without any selection, the zoom command is skipped, but the undo block is still closed, so the
// host never sees an unbalanced block.
TEST_F(Transporte, VerSelecaoWithNothingSelectedStillClosesItsBlock) {
  host.AddTrack().Item(0.0, 1.0);
  Call("VerSelecao", VerSelecao);
  EXPECT_TRUE(host.Commands().empty());
  EXPECT_EQ(Chamadas({"UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"UpdateArrange", "Undo_EndBlock2 \"Ver Selecao\" -1"}));
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Ver Selecao"});
}

TEST_F(Transporte, ZoomAllFaixasWithoutStretchChangesOnlyHeights) {
  host.AddTrack().Item(0.0, 50.0);
  host.AddTrack();
  host.SetView(2.0, 8.0);

  Call("ZoomAllFaixas", [] { ZoomAllFaixas(false); });

  // Every track's height is set to 75 and the view stays at 2–8, because no GetSet_ArrangeView2
  // call is made without the stretch.
  for (const auto& t : host.Tracks()) EXPECT_EQ(t.heightOverride, 75.0);
  EXPECT_EQ(host.View().start, 2.0);
  EXPECT_EQ(host.View().end, 8.0);
  EXPECT_EQ(Chamadas({"TrackList_AdjustWindows", "GetSet_ArrangeView2", "UpdateArrange"}),
            (std::vector<std::string>{"TrackList_AdjustWindows false", "UpdateArrange"}));
  EXPECT_TRUE(host.UndoSteps().empty());
}

TEST_F(Transporte, ZoomAllFaixasStretchEndsThreeSecondsAfterTheLatestEnd) {
  host.AddTrack().Item(0.0, 4.0);
  auto dois = host.AddTrack();
  dois.Item(10.0, 2.5);
  dois.Item(3.0, 1.0);

  Call("ZoomAllFaixas", [] { ZoomAllFaixas(true); });

  EXPECT_EQ(host.View().start, 0.0);
  // The latest end is 10 + 2.5 = 12.5, from an item added before the one at 3, so the maximum is
  // taken over all items. Adding 3 seconds gives 15.5, with the start pinned at 0.
  EXPECT_EQ(host.View().end, 15.5);
  EXPECT_EQ(Chamadas({"TrackList_AdjustWindows", "GetSet_ArrangeView2", "UpdateArrange"}),
            (std::vector<std::string>{"TrackList_AdjustWindows false",
                                      "GetSet_ArrangeView2 set 0 0 0 15.5",
                                      "TrackList_AdjustWindows false", "UpdateArrange"}));
}

// With no items, the requested end is 0, not 0 + 3, so the three seconds are added only when some
// item exists.
TEST_F(Transporte, ZoomAllFaixasStretchOnAnEmptyProjectAsksForZeroToZero) {
  host.AddTrack();
  Call("ZoomAllFaixas", [] { ZoomAllFaixas(true); });
  EXPECT_EQ(host.View().start, 0.0);
  EXPECT_EQ(host.View().end, 0.0);
}

}  // namespace
