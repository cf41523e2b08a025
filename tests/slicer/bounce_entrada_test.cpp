// The slicer's input bounce against the simulated host, with a stand-in for
// the host's bounce action that renders the widened items into new ones.
#include "slicer/bounce_entrada.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "slicer/host_com_cola.h"
#include "support/casos.h"

namespace {

constexpr double kTol = 1e-9;
const char* const kNomeBounce = "Fatiador Bounce Entrada";

class BounceEntradaTest : public HostComColaTest {
 protected:
  bool Bounce(double margem = 10.0) {
    return Call("BounceEntradaFatiador", [&] { return BounceEntradaFatiador(margem); });
  }
  void Desfazer() {
    Call("DesfazerBounceEntrada", [] { DesfazerBounceEntrada(); });
  }
  // A selected item that plays 2 s of a 30 s ramp from 5 s into it.
  MediaItem* ItemComAlcas(hostsim::TrackRef faixa, double posicao) {
    return faixa.Item(posicao, 2.0).Source(Rampa(30.0)).StartOffset(5.0).Selected().handle();
  }
};

// ---------------------------------------------------------------------------
// How far each item is widened, and the new item narrowed back.

struct CasoAlcas {
  const char* nome;
  double posicao;
  double comprimento;
  double inicioFonte;
  double taxa;
  double fonteSegundos;  // below 0: the take has no source
  double margem;
  double esquerda;  // expected handles
  double direita;
};
void PrintTo(const CasoAlcas& c, std::ostream* os) { *os << c.nome; }

class AlcasTest : public BounceEntradaTest, public ::testing::WithParamInterface<CasoAlcas> {};

TEST_P(AlcasTest, WidensByTheHiddenAudioAndNarrowsTheNewItemBack) {
  const CasoAlcas& c = GetParam();
  hostsim::ItemRef item = host.AddTrack().Item(c.posicao, c.comprimento);
  if (c.fonteSegundos >= 0.0) {
    item.Source(Rampa(c.fonteSegundos));
  } else {
    item.Take();
  }
  item.StartOffset(c.inicioFonte).Playrate(c.taxa).Selected();
  const bool comparaAudio = c.fonteSegundos >= 0.0 && c.taxa > 0.0;
  const std::vector<double> audioAntes =
      comparaAudio ? AudioTocado(item, kTaxaRampa) : std::vector<double>{};
  InstalarCola();

  EXPECT_TRUE(Bounce(c.margem));

  // What the host's action was given.
  ASSERT_EQ(host.Commands().size(), 1u);
  ASSERT_EQ(host.Commands()[0].selectedItems.size(), 1u);
  const hostsim::ItemInfo& alargado = host.Commands()[0].selectedItems[0];
  const double taxaEfetiva = c.taxa > 0.0 ? c.taxa : 1.0;
  EXPECT_NEAR(alargado.position, c.posicao - c.esquerda, kTol);
  EXPECT_NEAR(alargado.length, c.comprimento + c.esquerda + c.direita, kTol);
  EXPECT_NEAR(alargado.Active()->startOffset, c.inicioFonte - c.esquerda * taxaEfetiva, kTol);

  // What the user finds afterwards: a new item where the old one was, with
  // the handles hidden in its source.
  const std::vector<hostsim::ItemInfo> selecionados = host.SelectedItems();
  ASSERT_EQ(selecionados.size(), 1u);
  const hostsim::ItemInfo& novo = selecionados[0];
  EXPECT_NE(novo.handle, item.handle());
  EXPECT_NEAR(novo.position, c.posicao, kTol);
  EXPECT_NEAR(novo.length, c.comprimento, kTol);
  EXPECT_EQ(novo.Active()->playrate, 1.0);
  EXPECT_NEAR(novo.Active()->startOffset, c.esquerda, kTol);
  if (comparaAudio) {
    const std::vector<double> audioDepois = AudioTocado(novo.handle, kTaxaRampa);
    ASSERT_EQ(audioDepois.size(), audioAntes.size());
    for (std::size_t i = 0; i < audioAntes.size(); ++i)
      ASSERT_EQ(audioDepois[i], audioAntes[i]) << "frame " << i;
  }
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, AlcasTest, ::testing::Values(
    CasoAlcas{"LeftHandleStopsAtProjectStart", 3.0, 2.0, 5.0, 1.0, 27.0, 10.0, 3.0, 10.0},
    CasoAlcas{"MarginLimitsBothSides", 20.0, 2.0, 30.0, 1.0, 100.0, 10.0, 10.0, 10.0},
    CasoAlcas{"TakeAtSourceStartHasNoLeftHandle", 20.0, 2.0, 0.0, 1.0, 10.0, 10.0, 0.0, 8.0},
    CasoAlcas{"ItemPlayingToSourceEndHasNoRightHandle", 20.0, 6.0, 4.0, 1.0, 10.0, 10.0, 4.0, 0.0},
    CasoAlcas{"LoopedItemHasNoRightHandle", 20.0, 15.0, 0.0, 1.0, 10.0, 10.0, 0.0, 0.0},
    CasoAlcas{"ItemAtProjectStartHasNoLeftHandle", 0.0, 2.0, 5.0, 1.0, 20.0, 10.0, 0.0, 10.0},
    // 6 s of source before the take at rate 2 are 3 s of project time.
    CasoAlcas{"RateTwoMeasuresInProjectSeconds", 20.0, 2.0, 6.0, 2.0, 14.0, 10.0, 3.0, 2.0},
    CasoAlcas{"RateZeroCountsAsOne", 20.0, 2.0, 4.0, 0.0, 10.0, 10.0, 4.0, 4.0},
    CasoAlcas{"NegativeRateCountsAsOne", 20.0, 2.0, 4.0, -1.5, 10.0, 10.0, 4.0, 4.0},
    CasoAlcas{"TakeWithoutSourceHasLeftHandleOnly", 20.0, 2.0, 4.0, 1.0, -1.0, 10.0, 4.0, 0.0},
    // A margin that is no positive number must not shrink the item.
    CasoAlcas{"NegativeMarginGivesNoHandles", 20.0, 2.0, 4.0, 1.0, 10.0, -1.0, 0.0, 0.0},
    CasoAlcas{"MarginThatIsNoNumberGivesNoHandles", 20.0, 2.0, 4.0, 1.0, 10.0, kNaN, 0.0, 0.0}),
    PeloNome());
// clang-format on

// ---------------------------------------------------------------------------
// The call as the host sees it.

TEST_F(BounceEntradaTest, WidensRunsTheActionAndNarrowsInsideOneSuspendedUndoBlock) {
  hostsim::TrackRef faixa = host.AddTrack();
  faixa.Item(3.0, 2.0).Source(Rampa(27.0)).StartOffset(5.0).Selected();
  InstalarCola();

  EXPECT_TRUE(Bounce());

  std::vector<std::string> passos;
  for (const hostsim::CallRecord& chamada : host.CallLog()) {
    const std::string& nome = chamada.name;
    if (nome.rfind("Set", 0) == 0 || nome.rfind("Undo_", 0) == 0 || nome == "Main_OnCommand" ||
        nome == "PreventUIRefresh" || nome == "UpdateArrange")
      passos.push_back(nome + " " + chamada.detail);
  }
  const std::vector<std::string> esperados = {
      "Undo_BeginBlock2 ",
      "PreventUIRefresh 1",
      "SetMediaItemTakeInfo_Value D_STARTOFFS 2",
      "SetMediaItemInfo_Value D_POSITION 0",
      "SetMediaItemInfo_Value D_LENGTH 15",
      "Main_OnCommand 40362 0",
      "SetMediaItemTakeInfo_Value D_PLAYRATE 1",
      "SetMediaItemTakeInfo_Value D_STARTOFFS 3",
      "SetMediaItemInfo_Value D_POSITION 3",
      "SetMediaItemInfo_Value D_LENGTH 2",
      "PreventUIRefresh -1",
      "UpdateArrange ",
      "Undo_EndBlock2 \"Fatiador Bounce Entrada\" -1",
  };
  EXPECT_EQ(passos, esperados);
  EXPECT_EQ(host.CallLog().front().name, "CountSelectedMediaItems");
  EXPECT_EQ(refreshDuranteCola, 1);
  EXPECT_EQ(profundidadeUndoDuranteCola, 1);
  // The host's own step is part of the bounce's.
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
}

// The host's own glue, with a time selection over the middle of the item:
// leaving the slicer undoes the bounce, applying keeps one whole bounced item
// with the handles hidden in its new source.
TEST_F(BounceEntradaTest, TimeSelectionLeavesTheWholeItemToTheBounce) {
  ItemComAlcas(host.AddTrack(), 10.0);  // widened to 5..17 s
  host.SetTimeSelection(10.5, 11.5);
  const std::vector<double> audio = AudioTocado(host.SelectedItems()[0].handle, kTaxaRampa);
  auto comoEstava = [&] {
    const std::vector<hostsim::ItemInfo> itens = host.Items(0);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].position, 10.0);
    EXPECT_EQ(itens[0].length, 2.0);
    EXPECT_EQ(itens[0].Active()->startOffset, 5.0);
    EXPECT_TRUE(itens[0].selected);
  };

  ASSERT_TRUE(Bounce());
  Desfazer();
  comoEstava();
  EXPECT_TRUE(host.UndoSteps().empty());

  ASSERT_TRUE(Bounce());
  Call("LimparBounceEntradaAtivo", [] { LimparBounceEntradaAtivo(); });
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  const hostsim::ItemInfo& novo = itens[0];
  EXPECT_NEAR(novo.position, 10.0, kTol);
  EXPECT_NEAR(novo.length, 2.0, kTol);
  EXPECT_NEAR(novo.Active()->startOffset, 5.0, kTol);
  EXPECT_EQ(novo.Active()->playrate, 1.0);
  EXPECT_TRUE(novo.selected);
  EXPECT_NEAR(GetMediaSourceLength(novo.Active()->source, nullptr), 17.0, kTol);
  EXPECT_EQ(AudioTocado(novo.handle, kTaxaRampa), audio);
  EXPECT_EQ(host.TimeSelection().start, 10.5);
  EXPECT_EQ(host.TimeSelection().end, 11.5);
}

TEST_F(BounceEntradaTest, OneUndoBringsTheItemBackAsItWas) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemComAlcas(faixa, 10.0);
  faixa.Item(20.0, 1.0);  // not selected
  InstalarCola();
  EXPECT_TRUE(Bounce());

  EXPECT_EQ(Undo_DoUndo2(nullptr), 1);
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].position, 10.0);
  EXPECT_EQ(itens[0].length, 2.0);
  EXPECT_EQ(itens[0].Active()->startOffset, 5.0);
  EXPECT_TRUE(itens[0].selected);
  EXPECT_EQ(itens[1].position, 20.0);
  EXPECT_FALSE(itens[1].selected);
}

// ---------------------------------------------------------------------------
// Refusals: nothing changes, and an earlier bounce is no longer undone.

struct CasoRecusa {
  const char* nome;
  int itensSemTake;  // selected items without a take; 0: nothing selected
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class RecusaTest : public BounceEntradaTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaTest, ReturnsFalseChangesNothingAndForgetsTheEarlierBounce) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemComAlcas(faixa, 10.0);
  InstalarCola();
  ASSERT_TRUE(Bounce());

  std::vector<MediaItem*> selecao;
  for (int i = 0; i < GetParam().itensSemTake; ++i)
    selecao.push_back(faixa.Item(30.0 + i, 1.0).handle());
  host.SelectOnlyItems(selecao);
  const std::vector<hostsim::ItemInfo> antes = host.AllItems();
  host.ClearCalls();

  EXPECT_FALSE(Bounce());

  for (const char* chamada : {"Undo_BeginBlock2", "PreventUIRefresh", "Main_OnCommand",
                              "SetMediaItemInfo_Value", "SetMediaItemTakeInfo_Value"})
    EXPECT_EQ(host.CountCalls(chamada), 0) << chamada;
  const std::vector<hostsim::ItemInfo> depois = host.AllItems();
  ASSERT_EQ(depois.size(), antes.size());
  for (std::size_t i = 0; i < antes.size(); ++i) {
    EXPECT_EQ(depois[i].handle, antes[i].handle);
    EXPECT_EQ(depois[i].position, antes[i].position);
    EXPECT_EQ(depois[i].length, antes[i].length);
  }

  Desfazer();
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaTest,
                         ::testing::Values(CasoRecusa{"NothingSelected", 0},
                                           CasoRecusa{"NoSelectedItemHasATake", 2}),
                         PeloNome());

TEST_F(BounceEntradaTest, ItemWithoutTakeIsBouncedButNeitherWidenedNorNarrowed) {
  hostsim::TrackRef faixa = host.AddTrack();
  MediaItem* semTake = faixa.Item(40.0, 1.0).Selected().handle();
  ItemComAlcas(faixa, 10.0);
  InstalarCola();

  EXPECT_TRUE(Bounce());

  ASSERT_EQ(host.Commands().size(), 1u);
  const std::vector<hostsim::ItemInfo>& naAcao = host.Commands()[0].selectedItems;
  ASSERT_EQ(naAcao.size(), 2u);
  EXPECT_EQ(naAcao[1].handle, semTake);
  EXPECT_EQ(naAcao[1].position, 40.0);
  EXPECT_EQ(naAcao[1].length, 1.0);

  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].position, 10.0);
  EXPECT_EQ(itens[0].length, 2.0);
  EXPECT_EQ(itens[0].Active()->startOffset, 5.0);
  // The action's item for it keeps what the action gave it.
  EXPECT_EQ(itens[1].position, 40.0);
  EXPECT_EQ(itens[1].length, 1.0);
  EXPECT_EQ(itens[1].Active()->startOffset, 0.0);
  EXPECT_TRUE(itens[1].selected);
}

// ---------------------------------------------------------------------------
// Finding the new items again by track and start.

struct CasoCasamento {
  const char* nome;
  double deslocamento;
  int faixaDestino;  // -1: the item's own track
  bool semAcao;      // the action makes nothing
  bool casado;
};
void PrintTo(const CasoCasamento& c, std::ostream* os) { *os << c.nome; }

class CasamentoTest : public BounceEntradaTest,
                      public ::testing::WithParamInterface<CasoCasamento> {};

// The item at 10 s with 5 s of source before it and 23 s after is widened
// to 5..17 s; the new item is narrowed only when it is found again.
TEST_P(CasamentoTest, NewItemIsNarrowedOnlyWhenItStartsNearTheWidenedItemOnItsTrack) {
  const CasoCasamento& c = GetParam();
  ItemComAlcas(host.AddTrack(), 10.0);
  host.AddTrack();
  if (!c.semAcao) InstalarCola({c.deslocamento, c.faixaDestino, false});

  EXPECT_TRUE(Bounce());

  const std::vector<hostsim::ItemInfo> depois = host.SelectedItems();
  ASSERT_EQ(depois.size(), 1u);
  const hostsim::ItemInfo& item = depois[0];
  if (c.casado) {
    EXPECT_NEAR(item.position, 10.0, kTol);
    EXPECT_NEAR(item.length, 2.0, kTol);
    EXPECT_NEAR(item.Active()->startOffset, 5.0, kTol);
  } else {
    EXPECT_NEAR(item.position, 5.0 + c.deslocamento, kTol);
    EXPECT_NEAR(item.length, 17.0, kTol);
    EXPECT_NEAR(item.Active()->startOffset, 0.0, kTol);
  }
  // Matched or not, the step closes under its name and can be taken back.
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
  Desfazer();
  EXPECT_TRUE(host.UndoSteps().empty());
  ASSERT_EQ(host.SelectedItems().size(), 1u);
  EXPECT_EQ(host.SelectedItems()[0].position, 10.0);
  EXPECT_EQ(host.SelectedItems()[0].length, 2.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, CasamentoTest, ::testing::Values(
    CasoCasamento{"SameStart", 0.0, -1, false, true},
    CasoCasamento{"FiveMillisecondsLater", 0.005, -1, false, true},
    CasoCasamento{"FiveMillisecondsEarlier", -0.005, -1, false, true},
    CasoCasamento{"TwentyMillisecondsLaterIsAnotherItem", 0.02, -1, false, false},
    CasoCasamento{"TwentyMillisecondsEarlierIsAnotherItem", -0.02, -1, false, false},
    CasoCasamento{"OnAnotherTrackIsAnotherItem", 0.0, 1, false, false},
    // The widened item itself is then found again and narrowed back.
    CasoCasamento{"ActionThatMakesNothing", 0.0, -1, true, true}),
    PeloNome());
// clang-format on

// Both widened items start at 10 s: the first new item in the selection takes
// the first record, whichever item it was made from.
TEST_F(BounceEntradaTest, FirstSelectedNewItemTakesTheFirstRecordOfEqualStarts) {
  hostsim::TrackRef faixa = host.AddTrack();
  faixa.Item(10.0, 1.0).Source(Rampa(20.0)).Selected();                   // widened to 10..21
  faixa.Item(15.0, 1.0).Source(Rampa(20.0)).StartOffset(5.0).Selected();  // widened to 10..26
  InstalarCola({0.0, -1, true});

  EXPECT_TRUE(Bounce());

  // The action made the second item's bounce first, so it comes first.
  ASSERT_EQ(colados.size(), 2u);
  const hostsim::ItemInfo primeiro = host.ItemOf(colados[0]);
  const hostsim::ItemInfo segundo = host.ItemOf(colados[1]);
  EXPECT_EQ(primeiro.position, 10.0);
  EXPECT_EQ(primeiro.length, 1.0);
  EXPECT_EQ(primeiro.Active()->startOffset, 0.0);
  EXPECT_EQ(segundo.position, 15.0);
  EXPECT_EQ(segundo.length, 1.0);
  EXPECT_EQ(segundo.Active()->startOffset, 5.0);
}

// Narrowing the first new item moves it past the second one in the track's
// order; the second must still be found and narrowed, and the first not
// taken for it.
TEST_F(BounceEntradaTest, NarrowingThatReordersTheSelectionStillNarrowsEveryItem) {
  hostsim::TrackRef faixa = host.AddTrack();
  MediaItem* a = faixa.Item(2.5, 0.2).Source(Rampa(10.0)).StartOffset(1.0).Selected();
  MediaItem* b = faixa.Item(3.0, 0.2).Source(Rampa(10.0)).StartOffset(5.0).Selected();
  const std::vector<double> audioA = AudioTocado(a, kTaxaRampa);
  const std::vector<double> audioB = AudioTocado(b, kTaxaRampa);
  InstalarCola();

  EXPECT_TRUE(Bounce());

  // Widened starts: 1.5 s and 0.0 s.
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_NEAR(itens[0].position, 2.5, kTol);
  EXPECT_NEAR(itens[0].length, 0.2, kTol);
  EXPECT_NEAR(itens[0].Active()->startOffset, 1.0, kTol);
  EXPECT_NEAR(itens[1].position, 3.0, kTol);
  EXPECT_NEAR(itens[1].length, 0.2, kTol);
  EXPECT_NEAR(itens[1].Active()->startOffset, 3.0, kTol);
  EXPECT_EQ(AudioTocado(itens[0].handle, kTaxaRampa), audioA);
  EXPECT_EQ(AudioTocado(itens[1].handle, kTaxaRampa), audioB);
}

// ---------------------------------------------------------------------------
// Taking the bounce back by its name.

struct CasoDesfazer {
  const char* nome;
  std::vector<std::string> abaixo;  // steps made before the bounce, oldest first
  std::vector<std::string> acima;   // steps made after it
  bool bounce;                      // a bounce ran and is still active
  std::vector<std::string> restantes;
};
void PrintTo(const CasoDesfazer& c, std::ostream* os) { *os << c.nome; }

class DesfazerTest : public BounceEntradaTest,
                     public ::testing::WithParamInterface<CasoDesfazer> {};

TEST_P(DesfazerTest, UndoesConsecutiveBounceStepsOnlyWhileTheBounceIsActive) {
  const CasoDesfazer& c = GetParam();
  ItemComAlcas(host.AddTrack(), 10.0);
  InstalarCola();
  for (const std::string& nome : c.abaixo) FazerPasso(nome);
  if (c.bounce) {
    ASSERT_TRUE(Bounce());
  }
  for (const std::string& nome : c.acima) FazerPasso(nome);

  Desfazer();
  EXPECT_EQ(host.UndoSteps(), c.restantes);
  // Once asked, the bounce is forgotten, whatever was undone.
  Desfazer();
  EXPECT_EQ(host.UndoSteps(), c.restantes);
}

const std::string B = kNomeBounce;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, DesfazerTest, ::testing::Values(
    CasoDesfazer{"UndoesTheBounce", {"Outro"}, {}, true, {"Outro"}},
    CasoDesfazer{"UndoesAtMostEightSteps", {"Outro", B, B, B, B, B, B, B, B, B, B}, {}, true,
                 {"Outro", B, B, B}},
    CasoDesfazer{"NameIsFoundInsideLongerNamesCaseAsWritten",
                 {"Outro", "fatiador bounce entrada", "Antes " + B + " depois"}, {}, true,
                 {"Outro", "fatiador bounce entrada"}},
    CasoDesfazer{"AnotherStepOnTopStopsTheWalk", {}, {"Mover itens"}, true, {B, "Mover itens"}},
    CasoDesfazer{"NothingWithoutAnActiveBounce", {"Outro", B}, {}, false, {"Outro", B}}),
    PeloNome());
// clang-format on

TEST_F(BounceEntradaTest, FlagIsClearedAlsoWhenAnotherStepStoodOnTop) {
  ItemComAlcas(host.AddTrack(), 10.0);
  InstalarCola();
  ASSERT_TRUE(Bounce());
  FazerPasso("Mover itens");
  Desfazer();
  EXPECT_EQ(Undo_DoUndo2(nullptr), 1);  // the user takes the other step back
  Desfazer();
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
}

TEST_F(BounceEntradaTest, KeptBounceIsNotUndone) {
  ItemComAlcas(host.AddTrack(), 10.0);
  InstalarCola();
  ASSERT_TRUE(Bounce());
  Call("LimparBounceEntradaAtivo", [] { LimparBounceEntradaAtivo(); });
  Desfazer();
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{kNomeBounce});
  EXPECT_EQ(host.Items(0)[0].Active()->startOffset, 5.0);
}

}  // namespace
