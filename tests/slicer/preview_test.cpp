// The slicer's preview and saved selection against the simulated host: the
// selection found again by geometry, the tries taken back by their undo name,
// and whole stays in slicer mode in the order the slicer screen calls them.
#include "slicer/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "slicer/bounce_entrada.h"
#include "slicer/fatiador.h"
#include "slicer/host_com_cola.h"
#include "support/casos.h"

namespace {

// Tolerance for positions and lengths derived from splitting, which need not come out exact in
// floating point.
constexpr double kTol = 1e-9;
// The undo names these tests look for: P for a try, B for the bounce of the input.
const std::string P = "Fatiador Preview";
const std::string B = "Fatiador Bounce Entrada";

class PreviewTest : public HostComColaTest {
 protected:
  void Salvar() {
    Call("SalvarSelecao", [] { SalvarSelecao(); });
  }
  void Restaurar() {
    Call("RestaurarSelecao", [] { RestaurarSelecao(); });
  }
  // Two items on one track: the first is saved, then only the second is selected.
  std::pair<MediaItem*, MediaItem*> SalvarPrimeiroSelecionarSegundo() {
    // Both items sit on one track, at 1.0 and 3.0, each 1 s long.
    hostsim::TrackRef faixa = host.AddTrack();
    MediaItem* primeiro = faixa.Item(1.0, 1.0).Selected();
    MediaItem* segundo = faixa.Item(3.0, 1.0);
    Salvar();
    host.SelectOnlyItems({segundo});
    return {primeiro, segundo};
  }
  // Handles of the selected items, in the order the host lists them, so vector comparisons also
  // check order.
  std::vector<MediaItem*> Selecionados() const {
    std::vector<MediaItem*> itens;
    for (const hostsim::ItemInfo& info : host.SelectedItems()) itens.push_back(info.handle);
    return itens;
  }
};

// ---------------------------------------------------------------------------
// The saved selection.

struct CasoGeometria {
  const char* nome;
  double deslocamento;  // of the item's position after it was saved
  double alongamento;   // of its length
  bool encontrado;
};
void PrintTo(const CasoGeometria& c, std::ostream* os) { *os << c.nome; }

class GeometriaTest : public PreviewTest, public ::testing::WithParamInterface<CasoGeometria> {};

// The item is deselected before the restore, so being selected afterwards proves the record
// matched. The table puts the tolerance between 0.5 ms and 2 ms, on position and on length alike.
TEST_P(GeometriaTest, ItemIsFoundAgainOnlyWithinAMillisecond) {
  const CasoGeometria& c = GetParam();
  hostsim::ItemRef item = host.AddTrack().Item(2.0, 1.0).Selected();
  Salvar();
  item.Selected(false).Set("D_POSITION", 2.0 + c.deslocamento).Set("D_LENGTH", 1.0 + c.alongamento);
  Restaurar();
  EXPECT_EQ(host.ItemOf(item).selected, c.encontrado);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, GeometriaTest, ::testing::Values(
    CasoGeometria{"Unchanged", 0.0, 0.0, true},
    CasoGeometria{"HalfAMillisecondLater", 0.0005, 0.0, true},
    CasoGeometria{"HalfAMillisecondEarlierAndLonger", -0.0005, 0.0005, true},
    CasoGeometria{"TwoMillisecondsLater", 0.002, 0.0, false},
    CasoGeometria{"TwoMillisecondsEarlier", -0.002, 0.0, false},
    CasoGeometria{"TwoMillisecondsShorter", 0.0, -0.002, false}),
    PeloNome());
// clang-format on

TEST_F(PreviewTest, RestoreSelectsExactlyTheRememberedItems) {
  // Items a and c are saved, then b and d take their place; the restore must also deselect b and
  // d, and it must not redraw.
  hostsim::TrackRef faixa = host.AddTrack();
  hostsim::TrackRef outra = host.AddTrack();
  MediaItem* a = faixa.Item(1.0, 1.0).Selected();
  MediaItem* b = faixa.Item(3.0, 1.0);
  MediaItem* c = outra.Item(1.0, 1.0).Selected();
  MediaItem* d = outra.Item(5.0, 1.0);
  Salvar();
  host.SelectOnlyItems({b, d});

  Restaurar();

  EXPECT_EQ(Selecionados(), (std::vector<MediaItem*>{a, c}));
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 0);
}

TEST_F(PreviewTest, SavingAgainReplacesTheRememberedItems) {
  // The second save records only b, so the first record is dropped rather than kept alongside.
  const auto [a, b] = SalvarPrimeiroSelecionarSegundo();
  Salvar();
  host.SelectOnlyItems({a});

  Restaurar();

  EXPECT_EQ(Selecionados(), std::vector<MediaItem*>{b});
}

// Stacked identical items: both records find the first one.
TEST_F(PreviewTest, StackedIdenticalItemsSelectOnlyTheFirst) {
  // Both items are at 1.0 with length 1.0; each record matches the first item that fits, so the
  // second one stays unselected.
  hostsim::TrackRef faixa = host.AddTrack();
  MediaItem* primeiro = faixa.Item(1.0, 1.0).Selected();
  faixa.Item(1.0, 1.0).Selected();
  Salvar();
  host.SelectOnlyItems({});

  Restaurar();

  EXPECT_EQ(Selecionados(), std::vector<MediaItem*>{primeiro});
}

// The items come back from the undo as new objects and are found by where
// they are; the track that the undo took away is passed over.
TEST_F(PreviewTest, ItemsAreFoundAfterAnUndoAndGoneTracksArePassedOver) {
  host.AddTrack().Item(1.0, 1.0).Selected();
  // Track 2, holding an item at 2.0, exists only through this undo step, so undoing it takes away
  // a track the record knows of.
  host.UndoStep("Adicionar faixa", [&] { host.AddTrack().Item(2.0, 1.0).Selected(); });
  Salvar();
  ASSERT_EQ(Undo_DoUndo2(nullptr), 1);
  ASSERT_EQ(host.TrackCount(), 1);
  host.SelectOnlyItems({});

  Restaurar();

  const std::vector<hostsim::ItemInfo> selecionados = host.SelectedItems();
  ASSERT_EQ(selecionados.size(), 1u);
  EXPECT_EQ(selecionados[0].position, 1.0);
  // One call means only the remaining track's item was read; the missing track was skipped before
  // any item lookup.
  EXPECT_EQ(host.CountCalls("GetTrackMediaItem"), 1);
}

// ---------------------------------------------------------------------------
// Taking the tries back by name.

struct CasoDesfazer {
  const char* nome;
  std::vector<std::string> passos;  // oldest first
  bool ativo;                       // the flag before the walk
  // The history expected after the walk, oldest first.
  std::vector<std::string> restantes;
};
void PrintTo(const CasoDesfazer& c, std::ostream* os) { *os << c.nome; }

class DesfazerPreviewTest : public PreviewTest,
                            public ::testing::WithParamInterface<CasoDesfazer> {};

TEST_P(DesfazerPreviewTest, UndoesEveryConsecutiveTryOnTopAndClearsTheFlag) {
  const CasoDesfazer& c = GetParam();
  // Builds the history from the table, oldest step first.
  for (const std::string& nome : c.passos) FazerPasso(nome);
  DefinirPreviewAtivo(c.ativo);

  Call("DesfazerPreviewFatiador", [] { DesfazerPreviewFatiador(); });

  EXPECT_EQ(host.UndoSteps(), c.restantes);
  // The flag ends cleared in every case, whatever it was before.
  EXPECT_FALSE(ObterPreviewAtivo());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, DesfazerPreviewTest, ::testing::Values(
    CasoDesfazer{"UndoesTheTry", {"Outro", B, P}, true, {"Outro", B}},
    CasoDesfazer{"EmptyHistory", {}, true, {}},
    CasoDesfazer{"AnotherStepOnTopStops", {B, P, "Mover itens"}, true, {B, P, "Mover itens"}},
    // A try kept earlier, or made by another caller, right beneath goes too.
    CasoDesfazer{"ConsecutiveTriesAllGo", {"Outro", P, P}, true, {"Outro"}},
    CasoDesfazer{"AnotherStepBetweenStopsTheWalk", {P, "Mover itens", P}, true,
                 {P, "Mover itens"}},
    CasoDesfazer{"NameIsFoundInsideLongerNames", {"Outro", "Meu " + P}, true, {"Outro"}},
    CasoDesfazer{"WalkRunsWhateverTheFlagSays", {"Outro", P}, false, {"Outro"}}),
    PeloNome());
// clang-format on

TEST_F(PreviewTest, SeventyTriesTakeTwoWalks) {
  // 71 steps in all: the first walk takes back 64 of them and leaves 6 tries over "Outro"; the
  // second walk takes those 6.
  FazerPasso("Outro");
  for (int i = 0; i < 70; ++i) FazerPasso(P);

  Call("DesfazerPreviewFatiador", [] { DesfazerPreviewFatiador(); });
  EXPECT_EQ(host.UndoDepth(), 0);
  EXPECT_EQ(host.UndoSteps().size(), 7u);
  Call("DesfazerPreviewFatiador", [] { DesfazerPreviewFatiador(); });
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Outro"});
}

// ---------------------------------------------------------------------------
// Stays in slicer mode, called as the slicer screen calls them.

// Speech of 1 s in the middle of a 4 s source: 0.3 s of sound, 0.3 s of
// room noise, 0.4 s of sound, with sound before and after as handles.
class EstadaTest : public PreviewTest {
 protected:
  // The source's sample rate in Hz.
  static constexpr int kTaxa = 44100;

  MediaItem* ItemDeFala(hostsim::TrackRef faixa, double posicao) {
    // Amplitude 0.5 is about -6 dB and 0.001 is -60 dB. With the start offset of 1.5 s, the 1 s
    // item spans source time 1.5 to 2.5: 0.3 s loud, 0.3 s quiet, 0.4 s loud.
    PCM_source* fonte =
        Fonte(kTaxa, 4.0, [](double t) { return t >= 1.8 && t < 2.1 ? 0.001f : 0.5f; });
    return faixa.Item(posicao, 1.0).Source(fonte).StartOffset(1.5).Selected();
  }

  // Does what the screen does on entry: takes back any live try, bounces the input, saves the
  // selection, then tries a split with a 55 ms block, setting the flag only when the split reports
  // success.
  void Entrar(bool fecharLacunas = false, double thresholdDb = -37.0) {
    Call("entrada", [&] {
      if (ObterPreviewAtivo()) DesfazerPreviewFatiador();
      BounceEntradaFatiador(10.0);
      SalvarSelecao();
      if (Lumora_AutoSplit(fecharLacunas, 55, thresholdDb)) DefinirPreviewAtivo(true);
    });
  }
  // Only the flag and the floor vary; the block stays at 55 ms, as on entry.
  void Atualizar(bool fecharLacunas, double thresholdDb) {
    Call("AtualizarPreviewFatiador",
         [&] { AtualizarPreviewFatiador(fecharLacunas, 55, thresholdDb); });
  }
  // Keeps the try: clears both marks and undoes nothing, so the steps stay in the history.
  void Aplicar() {
    Call("aplicar", [] {
      DefinirPreviewAtivo(false);
      LimparBounceEntradaAtivo();
    });
  }
  void Cancelar() {
    Call("CancelarFatiador", [] { CancelarFatiador(); });
  }

  struct Pedaco {
    double posicao;
    double comprimento;
    bool selecionado;
  };
  void EsperarItens(const std::vector<Pedaco>& esperados) {
    // Items of the first track in the host's order, compared piece by piece.
    const std::vector<hostsim::ItemInfo> itens = host.Items(0);
    ASSERT_EQ(itens.size(), esperados.size());
    for (std::size_t i = 0; i < itens.size(); ++i) {
      SCOPED_TRACE("item " + std::to_string(i));
      EXPECT_NEAR(itens[i].position, esperados[i].posicao, kTol);
      EXPECT_NEAR(itens[i].length, esperados[i].comprimento, kTol);
      EXPECT_EQ(itens[i].selected, esperados[i].selecionado);
    }
  }
};

TEST_F(EstadaTest, EachTryReplacesTheLastAndCancelPutsTheProjectBack) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemDeFala(faixa, 5.0);
  faixa.Item(8.0, 1.0);  // not selected
  InstalarCola();

  Entrar();
  EXPECT_TRUE(ObterPreviewAtivo());
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P}));
  // At -37 dB the quiet 0.3 s is cut out: pieces at 5.0 (0.3 s) and 5.6 (0.4 s); the unselected
  // item is untouched.
  EsperarItens({{5.0, 0.3, true}, {5.6, 0.4, true}, {8.0, 1.0, false}});

  // At -70 dB the room noise is sound: the item stays whole.
  Atualizar(false, -70.0);
  EXPECT_TRUE(ObterPreviewAtivo());
  // Still one B and one P: the new try replaced the old one instead of adding to it.
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P}));
  EsperarItens({{5.0, 1.0, true}, {8.0, 1.0, false}});

  Atualizar(true, -37.0);
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P}));
  // Closing the gaps moves the second piece from 5.6 to 5.295, 5 ms before the first piece ends.
  EsperarItens({{5.0, 0.3, true}, {5.295, 0.4, true}, {8.0, 1.0, false}});

  host.ClearCalls();
  Cancelar();
  // Cancel takes back both the try and the bounce, returns the whole item with its 1.5 s offset,
  // and redraws last.
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_TRUE(host.UndoSteps().empty());
  EsperarItens({{5.0, 1.0, true}, {8.0, 1.0, false}});
  EXPECT_EQ(host.Items(0)[0].Active()->startOffset, 1.5);
  EXPECT_EQ(host.CallLog().back().name, "UpdateArrange");
}

TEST_F(EstadaTest, AppliedSlicesSurviveTheNextStay) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemDeFala(faixa, 5.0);
  InstalarCola();
  Entrar();
  Aplicar();
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P}));

  // The second stay starts from the second applied piece alone, so its saved selection holds only
  // that piece.
  host.SelectOnlyItems({host.Items(0)[1].handle});
  Entrar();
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P, B, P}));
  Atualizar(false, -40.0);
  Cancelar();

  // Cancel takes back only the second stay; the applied slices stay, and the restored selection is
  // the one saved for that stay.
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{B, P}));
  EsperarItens({{5.0, 0.3, false}, {5.6, 0.4, true}});
}

TEST_F(PreviewTest, TryWithNothingFoundOnlyRedraws) {
  hostsim::ItemRef item = host.AddTrack().Item(2.0, 1.0).Selected();
  Salvar();
  // The saved item is moved by a full second, so the restore finds nothing.
  item.Set("D_POSITION", 3.0);
  FazerPasso(P);
  DefinirPreviewAtivo(true);
  host.ClearCalls();

  Call("AtualizarPreviewFatiador", [] { AtualizarPreviewFatiador(true, 55, -37.0); });

  // The try on top is taken back and the flag cleared; with nothing to split, no new undo block
  // opens, no message shows, and the one redraw is the last call.
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_TRUE(host.SelectedItems().empty());
  EXPECT_TRUE(host.MessageBoxes().empty());
  EXPECT_EQ(host.CountCalls("Undo_BeginBlock2"), 0);
  EXPECT_EQ(host.CallLog().back().name, "UpdateArrange");
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 1);
}

TEST_F(PreviewTest, CancelWithNothingToTakeBackOnlyRestoresTheSelection) {
  const auto [a, b] = SalvarPrimeiroSelecionarSegundo();
  // The bounce mark is clear, so Cancel must not undo this step even though its name matches.
  FazerPasso(B);  // a bounce's name, but no bounce is active

  Call("CancelarFatiador", [] { CancelarFatiador(); });

  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{B});
  EXPECT_EQ(Selecionados(), std::vector<MediaItem*>{a});
  EXPECT_TRUE(host.IsLive(a));
  // Cancel restores the saved selection without calling undo at all, and the saved item is still
  // live.
  EXPECT_EQ(host.CountCalls("Undo_DoUndo2"), 0);
}

}  // namespace
