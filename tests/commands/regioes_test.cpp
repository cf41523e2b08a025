// Region commands against the simulated host.
#include <string>
#include <vector>

#include "commands/comandos_teste.h"
#include "support/casos.h"

namespace {

using Regioes = ComandosTest;

// Refusal text expected from both SelTempoERegiao and CriarOuRenomearRegiao when no item is
// selected and the time selection is empty; keeping one constant means both commands are checked
// against the same wording.
const char kSemSelecao[] = "Nenhum item selecionado e nenhuma selecao de tempo ativa.";
// Captions the create/rename dialog must receive: one field, a wider box, and the separator set to
// a line feed, so a name holding commas stays one field (see the comma tests below).
const char kCampo[] = "Nome da regiao:,extrawidth=220,separator=\n";

// Keeps only the entries with isRegion set, in the host's own list order, so regioes[0] is the
// first region the host lists and not the earliest by start.
std::vector<hostsim::MarkerInfo> SoRegioes(const hostsim::Host& host) {
  std::vector<hostsim::MarkerInfo> r;
  for (const auto& m : host.Markers())
    if (m.isRegion) r.push_back(m);
  return r;
}

// The one region of the project, made by the command, and no item selected.
void EsperarRegiaoCriada(const hostsim::Host& host, double inicio, double fim) {
  auto regioes = SoRegioes(host);
  // ASSERT returns from this helper only; it still keeps regioes[0] from being read on an empty
  // vector.
  ASSERT_EQ(regioes.size(), 1u);
  EXPECT_EQ(regioes[0].position, inicio);
  EXPECT_EQ(regioes[0].end, fim);
  // A region made by SelTempoERegiao always carries an empty name.
  EXPECT_EQ(regioes[0].name, "");
  EXPECT_TRUE(host.SelectedItems().empty());
}

// Three regions whose numbers and list places disagree with their start order,
// with markers between them.
class PlayRegiaoTest : public ComandosTest, public ::testing::WithParamInterface<int> {
 protected:
  // List order is c, a, b with numbers 1, 7, 3, while start order is a (2), b (5), c (10). Only a
  // command that sorts by start passes every parameter, and the markers at 3 and 7 must be
  // skipped.
  void SetUp() override {
    ComandosTest::SetUp();
    host.AddRegion(10.0, 12.0, "c", 1);
    host.AddMarker(3.0, "m1");
    host.AddRegion(2.0, 4.0, "a", 7);
    host.AddMarker(7.0, "m2");
    host.AddRegion(5.0, 6.5, "b", 3);
  }
};

TEST_P(PlayRegiaoTest, PlaysTheNthRegionByStart) {
  const int n = GetParam();
  // Worked case: n = 2 picks b, 5.0 to 6.5, though b is third in the list and carries number 3.
  const double inicios[] = {2.0, 5.0, 10.0};
  const double fins[] = {4.0, 6.5, 12.0};
  host.SetTimeSelection(1.0, 2.0);

  Call("PlayRegiao", [n] { PlayRegiao(n); });

  EXPECT_EQ(host.Loop().start, inicios[n - 1]);
  EXPECT_EQ(host.Loop().end, fins[n - 1]);
  EXPECT_EQ(host.Cursor(), inicios[n - 1]);
  EXPECT_EQ(host.TimeSelection().start, 1.0);
  // Order matters: the loop range is set first, then the edit cursor, then command 1007 runs.
  EXPECT_EQ(Chamadas({"GetSet_LoopTimeRange", "SetEditCurPos", "Main_OnCommand"}),
            (std::vector<std::string>{
                "GetSet_LoopTimeRange set loop " + G(inicios[n - 1]) + " " + G(fins[n - 1]),
                "SetEditCurPos " + G(inicios[n - 1]), "Main_OnCommand 1007 0"}));
  // Changing the loop and cursor creates no undo step and shows no dialog.
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_TRUE(host.MessageBoxes().empty());
}

// Names the instances regiao1 to regiao3 after the parameter.
INSTANTIATE_TEST_SUITE_P(Botoes, PlayRegiaoTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "regiao" + std::to_string(info.param); });

struct CasoRecusaPlay {
  const char* nome;
  bool comRegioes;
  int n;
  const char* texto;
};
// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoRecusaPlay& c, std::ostream* os) { *os << c.nome; }

class PlayRegiaoRecusa : public ComandosTest,
                         public ::testing::WithParamInterface<CasoRecusaPlay> {};

// A marker is always present, so noRegions proves that markers are not counted as regions.
TEST_P(PlayRegiaoRecusa, ReportsAndLeavesTransportAlone) {
  const CasoRecusaPlay& c = GetParam();
  host.AddMarker(1.0, "m");
  if (c.comRegioes) {
    host.AddRegion(10.0, 12.0);
    host.AddRegion(2.0, 4.0);
    host.AddRegion(5.0, 6.0);
  }
  // A loop and cursor that differ from every region, so any transport change would show in the
  // snapshot.
  host.SetLoop(0.5, 0.75);
  host.SetCursor(9.0);
  const Estado antes = Guardar();

  Call("PlayRegiao", [&c] { PlayRegiao(c.n); });

  EsperarRecusa(antes, c.texto, "Lumora");
  EXPECT_TRUE(host.Commands().empty());
}

// Valid indices run from 1 to the region count: 0, a negative value and count + 1 all get the same
// message, quoting the count of 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlayRegiaoRecusa,
    ::testing::Values(
        CasoRecusaPlay{"noRegions", false, 1, "Nenhuma regiao encontrada no projeto."},
        CasoRecusaPlay{"beyondTheLast", true, 4, "Regiao 4 nao existe. O projeto tem 3 regiao(oes)."},
        CasoRecusaPlay{"zero", true, 0, "Regiao 0 nao existe. O projeto tem 3 regiao(oes)."},
        CasoRecusaPlay{"negative", true, -2, "Regiao -2 nao existe. O projeto tem 3 regiao(oes)."}),
    PeloNome());

// The selected item at 10 to 11 lies outside the time selection, so the region's 1 to 4 span can
// only come from the time selection.
TEST_F(Regioes, SelTempoERegiaoPrefersTheTimeSelection) {
  auto faixa = host.AddTrack();
  faixa.Item(10.0, 1.0).Selected();
  host.SetTimeSelection(1.0, 4.0);
  const Estado antes = Guardar();

  Call("SelTempoERegiao", SelTempoERegiao);

  EsperarRegiaoCriada(host, 1.0, 4.0);
  // The region is added first. Items are then deselected, commands 40297 and 40020 run, the view
  // is refreshed, and the undo block closes with the "(Loop)" label.
  EXPECT_EQ(Chamadas({"AddProjectMarker2", "SelectAllMediaItems", "Main_OnCommand",
                      "UpdateArrange", "Undo_EndBlock2"}),
            (std::vector<std::string>{"AddProjectMarker2 region 1 4 \"\" -1 0",
                                      "SelectAllMediaItems false", "Main_OnCommand 40297 0",
                                      "Main_OnCommand 40020 0", "UpdateArrange",
                                      "Undo_EndBlock2 \"Criar Regiao (Loop)\" -1"}));
  EsperarPassoUnico(antes, "Criar Regiao (Loop)");
}

TEST_F(Regioes, SelTempoERegiaoSpansTheSelectedItemsWhenTheTimeSelectionIsEmpty) {
  host.AddTrack().Item(5.0, 3.0).Selected();
  auto dois = host.AddTrack();
  dois.Item(1.0, 1.0).Selected();
  dois.Item(20.0, 1.0);
  host.SetTimeSelection(2.0, 2.0);
  const Estado antes = Guardar();

  Call("SelTempoERegiao", SelTempoERegiao);

  EsperarRegiaoCriada(host, 1.0, 8.0);
  EsperarPassoUnico(antes, "Criar Regiao (Itens)");
}

// Neither source of a range exists; the block has already been opened, so it is closed all the
// same.
TEST_F(Regioes, SelTempoERegiaoWithoutSelectionReportsAndClosesItsBlock) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();

  Call("SelTempoERegiao", SelTempoERegiao);

  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text, kSemSelecao);
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Lumora");
  EXPECT_EQ(host.MessageBoxes()[0].type, 0);
  // Tudo() compared with the snapshot shows the project is unchanged.
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 0);
  EXPECT_EQ(host.Calls().front(), "Undo_BeginBlock2");
  // The label carries no "(Loop)" or "(Itens)" suffix when no range was found.
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Criar Regiao"});
}

// The cursor at 3.0 lies inside "Antiga" (0 to 10), so the command renames it even though a
// selected item and a time selection would otherwise lead to creation.
TEST_F(Regioes, CriarOuRenomearRenamesTheRegionUnderTheCursor) {
  host.AddRegion(0.0, 10.0, "Antiga", 5, 0x1000123);
  host.AddRegion(20.0, 30.0, "Outra", 2);
  host.AddTrack().Item(1.0, 1.0).Selected();
  host.SetTimeSelection(1.0, 2.0);
  host.SetCursor(3.0);
  host.AnswerUserInputs(true, "Nova");
  const Estado antes = Guardar();

  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);

  ASSERT_EQ(host.UserInputs().size(), 1u);
  const hostsim::UserInputsCall& dialogo = host.UserInputs()[0];
  EXPECT_EQ(dialogo.title, "Renomear Regiao");
  EXPECT_EQ(dialogo.numInputs, 1);
  EXPECT_EQ(dialogo.captions, kCampo);
  EXPECT_EQ(dialogo.initial, "Antiga");
  // The buffer holds 512 bytes; the long-name test shows the offered text is cut to 511
  // characters.
  EXPECT_EQ(dialogo.bufferSize, 512);

  auto regioes = SoRegioes(host);
  ASSERT_EQ(regioes.size(), 2u);
  EXPECT_EQ(regioes[0].name, "Nova");
  // Renaming keeps the region's number, bounds and color; only the name field changes.
  EXPECT_EQ(regioes[0].number, 5);
  EXPECT_EQ(regioes[0].position, 0.0);
  EXPECT_EQ(regioes[0].end, 10.0);
  EXPECT_EQ(regioes[0].color, 0x1000123);
  EXPECT_EQ(regioes[1].name, "Outra");
  // Renaming leaves the selections alone.
  EXPECT_EQ(host.SelectedItems().size(), 1u);
  // No host command runs during a rename.
  EXPECT_TRUE(host.Commands().empty());
  EsperarPassoUnico(antes, "Renomear Regiao");
}

// An emptied field clears the name; the undo step holds that change and
// gives the old name back.
TEST_F(Regioes, CriarOuRenomearToAnEmptyNameClearsTheName) {
  host.AddRegion(0.0, 10.0, "Antiga", 5, 0x1000123);
  host.AddRegion(20.0, 30.0, "Outra", 2);
  host.SetCursor(3.0);
  host.AnswerUserInputs(true, "");
  const Estado antes = Guardar();

  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);

  auto regioes = SoRegioes(host);
  ASSERT_EQ(regioes.size(), 2u);
  EXPECT_EQ(regioes[0].name, "") << "the region kept its old name";
  EXPECT_EQ(regioes[0].number, 5);
  EXPECT_EQ(regioes[0].position, 0.0);
  EXPECT_EQ(regioes[0].end, 10.0);
  EXPECT_EQ(regioes[0].color, 0x1000123);
  EXPECT_EQ(regioes[1].name, "Outra");
  EsperarPassoUnico(antes, "Renomear Regiao");
  // Read after EsperarPassoUnico; the region carries its old name again.
  EXPECT_EQ(SoRegioes(host)[0].name, "Antiga");
}

// The dialog splits its starting text and its answer at the separator its
// captions name, commas unless told otherwise.
TEST_F(Regioes, CriarOuRenomearOffersAndKeepsANameWithCommasWhole) {
  // AcceptUserInputs confirms the dialog with its starting text unchanged, so the name must
  // survive both the offer and the answer as one field.
  host.AddRegion(0.0, 10.0, "Intro, parte 1", 4);
  host.SetCursor(3.0);
  host.AcceptUserInputs();

  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);

  ASSERT_EQ(host.UserInputs().size(), 1u);
  EXPECT_EQ(host.UserInputs()[0].fields, std::vector<std::string>{"Intro, parte 1"});
  ASSERT_EQ(SoRegioes(host).size(), 1u);
  EXPECT_EQ(SoRegioes(host)[0].name, "Intro, parte 1");
}

TEST_F(Regioes, CriarOuRenomearKeepsATypedNameWithCommasWhole) {
  host.AddRegion(0.0, 10.0, "Antiga", 4);
  host.SetCursor(3.0);
  host.AnswerUserInputs(true, "Verso, take 2, final");

  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);

  ASSERT_EQ(SoRegioes(host).size(), 1u);
  EXPECT_EQ(SoRegioes(host)[0].name, "Verso, take 2, final");
}

// Cancelling at the dialog leaves the project exactly as the snapshot holds it.
TEST_F(Regioes, CriarOuRenomearCancelledRenameChangesNothing) {
  host.AddRegion(0.0, 10.0, "Antiga");
  host.SetCursor(3.0);
  host.AnswerUserInputs(false);
  const Estado antes = Guardar();
  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);
  EXPECT_EQ(host.UserInputs().size(), 1u);
  EsperarNada(antes);
}

// 600 characters go in and 511 are offered: one less than the 512-byte buffer.
TEST_F(Regioes, CriarOuRenomearOffersALongNameCutTo511Characters) {
  const std::string longo(600, 'x');
  host.AddRegion(0.0, 10.0, longo);
  host.SetCursor(3.0);
  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);
  ASSERT_EQ(host.UserInputs().size(), 1u);
  EXPECT_EQ(host.UserInputs()[0].initial, std::string(511, 'x'));
}

// A host that reports a region without a name.
decltype(EnumProjectMarkers3) EnumOriginal = nullptr;
// Calls the real enumerator, then blanks the name pointer, so the command sees a region whose name
// comes back as null.
int EnumSemNome(ReaProject* proj, int idx, bool* eRegiao, double* inicio, double* fim,
                const char** nome, int* numero, int* cor) {
  int r = EnumOriginal(proj, idx, eRegiao, inicio, fim, nome, numero, cor);
  if (nome != nullptr) *nome = nullptr;
  return r;
}

TEST_F(Regioes, CriarOuRenomearOffersAnEmptyFieldForARegionWithoutName) {
  host.AddRegion(0.0, 10.0, "ignorado");
  host.SetCursor(3.0);
  // Stores the real function before the slot is replaced; without this, EnumOriginal would stay
  // null when EnumSemNome calls it.
  EnumOriginal = EnumProjectMarkers3;
  TrocaSlot troca(EnumProjectMarkers3, &EnumSemNome);
  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);
  ASSERT_EQ(host.UserInputs().size(), 1u);
  EXPECT_EQ(host.UserInputs()[0].initial, "");
}

struct CasoCriacao {
  const char* nome;
  bool selecaoTempo;
  std::string digitado;
  double inicio, fim;
  const char* undo;
};
void PrintTo(const CasoCriacao& c, std::ostream* os) { *os << c.nome; }

class CriarRegiao : public ComandosTest, public ::testing::WithParamInterface<CasoCriacao> {};

// The only existing region (40 to 50) is far from the cursor at 20, so the command creates one.
// With the time selection it spans 1 to 3; without it, the selected items 3 to 4 and 6 to 8 give 3
// to 8.
TEST_P(CriarRegiao, CreatesANamedRegionOverTheSelection) {
  const CasoCriacao& c = GetParam();
  host.AddRegion(40.0, 50.0, "longe", 1);
  auto faixa = host.AddTrack();
  faixa.Item(6.0, 2.0).Selected();
  faixa.Item(3.0, 1.0).Selected();
  if (c.selecaoTempo) host.SetTimeSelection(1.0, 3.0);
  host.SetCursor(20.0);
  host.AnswerUserInputs(true, c.digitado);
  const Estado antes = Guardar();

  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);

  ASSERT_EQ(host.UserInputs().size(), 1u);
  EXPECT_EQ(host.UserInputs()[0].title, "Nova Regiao");
  EXPECT_EQ(host.UserInputs()[0].captions, kCampo);
  EXPECT_EQ(host.UserInputs()[0].initial, "");
  auto regioes = SoRegioes(host);
  ASSERT_EQ(regioes.size(), 2u);
  EXPECT_EQ(regioes[0].position, c.inicio);
  EXPECT_EQ(regioes[0].end, c.fim);
  EXPECT_EQ(regioes[0].name, c.digitado);
  // The new region must not reuse number 1, which "longe" already holds.
  EXPECT_NE(regioes[0].number, 1);
  EXPECT_TRUE(host.SelectedItems().empty());
  // Creation deselects items with the same two commands that SelTempoERegiao uses.
  EXPECT_EQ(host.CommandIds(), (std::vector<int>{40297, 40020}));
  // The dialog comes before the block: cancelling it must leave nothing open.
  EXPECT_EQ(Chamadas({"GetUserInputs", "Undo_BeginBlock2"}),
            (std::vector<std::string>{"GetUserInputs Nova Regiao", "Undo_BeginBlock2"}));
  EsperarPassoUnico(antes, c.undo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CriarRegiao,
    ::testing::Values(CasoCriacao{"overTimeSelection", true, "Intro", 1.0, 3.0, "Criar Regiao"},
                      CasoCriacao{"overItems", false, "Verso", 3.0, 8.0, "Criar Regiao (Itens)"},
                      CasoCriacao{"emptyName", false, "", 3.0, 8.0, "Criar Regiao (Itens)"},
                      CasoCriacao{"nameWithCommas", true, "Intro, parte 1", 1.0, 3.0,
                                  "Criar Regiao"}),
    PeloNome());

TEST_F(Regioes, CriarOuRenomearCancelledCreationChangesNothing) {
  host.AddTrack().Item(1.0, 1.0).Selected();
  host.AnswerUserInputs(false);
  const Estado antes = Guardar();
  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);
  EXPECT_EQ(host.UserInputs().size(), 1u);
  EsperarNada(antes);
}

// With nothing selected, the refusal comes before GetUserInputs is ever called.
TEST_F(Regioes, CriarOuRenomearWithoutSelectionRefusesBeforeTheDialog) {
  host.AddTrack().Item(1.0, 1.0);
  const Estado antes = Guardar();
  Call("CriarOuRenomearRegiao", CriarOuRenomearRegiao);
  EXPECT_TRUE(host.UserInputs().empty());
  EsperarRecusa(antes, kSemSelecao, "Lumora");
}

struct CasoApagar {
  const char* nome;
  double inicio, fim;  // the region
  bool apaga;
};
void PrintTo(const CasoApagar& c, std::ostream* os) { *os << c.nome; }

class DeletarRegiao : public ComandosTest, public ::testing::WithParamInterface<CasoApagar> {};

// The first selected item starts at 4.0; the cursor lies far away.
TEST_P(DeletarRegiao, UsesTheSelectedItemsStartWithBothEndsInclusive) {
  const CasoApagar& c = GetParam();
  // The first selected item starts at 4.0. The cursor at 35 sits inside the second region, which
  // must survive, so the item's start takes precedence over the cursor.
  host.AddTrack().Item(4.0, 1.0).Selected();
  host.AddRegion(c.inicio, c.fim, "alvo");
  host.AddRegion(30.0, 40.0, "sob o cursor");
  host.AddMarker(4.0, "marcador");
  host.SetCursor(35.0);
  const Estado antes = Guardar();

  Call("DeletarRegiaoSobCursor", DeletarRegiaoSobCursor);

  auto regioes = SoRegioes(host);
  ASSERT_EQ(regioes.size(), c.apaga ? 1u : 2u);
  EXPECT_EQ(regioes.back().name, "sob o cursor");
  EXPECT_EQ(host.Markers().size(), regioes.size() + 1);
  // UpdateArrange runs only when a region was actually removed.
  EXPECT_EQ(host.CountCalls("UpdateArrange"), c.apaga ? 1 : 0);
  EXPECT_EQ(host.Calls().front(), "Undo_BeginBlock2");
  if (c.apaga) {
    EsperarPassoUnico(antes, "Deletar regiao sob cursor ou item");
  } else {
    // With no region at 4.0, the project is unchanged, yet the undo block still records its step.
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Deletar regiao sob cursor ou item"});
  }
}

// Both region ends are inclusive: 2 to 4 and 4 to 6 contain 4.0, while 4.001 and 3.999 each miss
// it by 0.001.
INSTANTIATE_TEST_SUITE_P(Casos, DeletarRegiao,
                         ::testing::Values(CasoApagar{"endsAtIt", 2.0, 4.0, true},
                                           CasoApagar{"startsAtIt", 4.0, 6.0, true},
                                           CasoApagar{"holdsIt", 3.0, 5.0, true},
                                           CasoApagar{"justAfter", 4.001, 6.0, false},
                                           CasoApagar{"justBefore", 1.0, 3.999, false}),
                         PeloNome());

// The cursor at 3.0 lies in both regions; the last one listed, "dentro" with number 2, is the one
// removed.
TEST_F(Regioes, DeletarRegiaoUsesTheCursorWithoutSelectionAndTakesTheLastListed) {
  host.AddRegion(0.0, 10.0, "fora", 1);
  host.AddRegion(2.0, 6.0, "dentro", 2);
  host.SetCursor(3.0);
  Call("DeletarRegiaoSobCursor", DeletarRegiaoSobCursor);
  auto regioes = SoRegioes(host);
  ASSERT_EQ(regioes.size(), 1u);
  EXPECT_EQ(regioes[0].name, "fora");
  EXPECT_EQ(Chamadas({"DeleteProjectMarker"}),
            std::vector<std::string>{"DeleteProjectMarker region 2"});
}

class LimparRegioesTest : public ComandosTest {
 protected:
  void SetUp() override {
    ComandosTest::SetUp();
    host.AddMarker(0.5, "m1", 1);
    host.AddRegion(1.0, 2.0, "r1", 4);
    host.AddRegion(1.5, 3.0, "r2", 1);
    host.AddMarker(2.5, "m2", 2);
    host.AddRegion(4.0, 5.0, "r3", 9);
    host.AddMarker(6.0, "m3", 3);
  }

  // Prefixes each entry with R: or M:, in host order, so one vector shows both kind and survival.
  std::vector<std::string> NomesMarcadores() const {
    std::vector<std::string> r;
    for (const auto& m : host.Markers()) r.push_back((m.isRegion ? "R:" : "M:") + m.name);
    return r;
  }
};

TEST_F(LimparRegioesTest, AfterYesRemovesEveryRegionAndKeepsEveryMarker) {
  // The queued answer 6 is the reply this test treats as yes.
  host.AnswerMessageBox(6);
  const Estado antes = Guardar();

  Call("LimparRegioes", LimparRegioes);

  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Tem certeza que deseja apagar TODAS as regioes?");
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Atencao");
  EXPECT_EQ(host.MessageBoxes()[0].type, 4);
  EXPECT_EQ(NomesMarcadores(), (std::vector<std::string>{"M:m1", "M:m2", "M:m3"}));
  // The view is refreshed before the undo block closes.
  EXPECT_EQ(Chamadas({"UpdateArrange", "Undo_EndBlock2"}).front(), "UpdateArrange");
  EsperarPassoUnico(antes, "Limpar Todas as Regioes");
}

TEST_F(LimparRegioesTest, AnyAnswerButYesChangesNothing) {
  for (int resposta : {7, 1, 2}) {
    host.AnswerMessageBox(resposta);
    const Estado antes = Guardar();
    Call("LimparRegioes", LimparRegioes);
    EXPECT_EQ(Tudo(), antes.tudo) << resposta;
    EXPECT_TRUE(host.UndoSteps().empty()) << resposta;
  }
  EXPECT_EQ(host.CountCalls("DeleteProjectMarker"), 0);
}

// Three DeleteProjectMarker calls, one per region, then the command stops instead of retrying
// forever.
TEST_F(LimparRegioesTest, EndsWhenTheHostRefusesEveryDeletion) {
  host.AnswerMessageBox(6);
  host.RefuseMarkerDeletion(true);
  const Estado antes = Guardar();

  Call("LimparRegioes", LimparRegioes);

  EXPECT_EQ(Projeto(), antes.projeto);
  EXPECT_EQ(host.CountCalls("DeleteProjectMarker"), 3);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Limpar Todas as Regioes"});
}

// A host that says yes to a deletion and keeps the region.
bool ApagarSemApagar(ReaProject*, int, bool) { return true; }

// The host reports success but keeps the region; the command must still finish, leaving the
// project as it was and one undo step.
TEST_F(LimparRegioesTest, EndsWhenTheHostClaimsADeletionItDidNotMake) {
  host.AnswerMessageBox(6);
  const Estado antes = Guardar();
  // The slot is swapped after the snapshot, so antes reflects the unmodified host.
  TrocaSlot troca(DeleteProjectMarker, &ApagarSemApagar);

  Call("LimparRegioes", LimparRegioes);

  EXPECT_EQ(Projeto(), antes.projeto);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Limpar Todas as Regioes"});
}

}  // namespace
