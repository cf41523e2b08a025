// The presets file: what a load makes of each kind of line, what a save writes.
#include "slicer/presets.h"
#include "support/casos.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A resource folder of its own for each test, removed afterwards. The module
// receives it in the host's spelling: folders joined with backslashes.
class PresetsTest : public ::testing::Test {
 protected:
  // Gives each test a folder of its own under the system temp folder, named after the test plus a
  // counter that grows across the whole run, so two tests that share a name never share a folder.
  void SetUp() override {
    static std::atomic<int> contador{0};
    std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized test names hold a '/', which would add an unwanted subfolder to the path.
    for (char& c : nome)
      if (c == '/') c = '_';
    pasta_ =
        fs::temp_directory_path() / ("lumora_presets_" + nome + "_" + std::to_string(contador++));
    // Clears anything left by an earlier run that stopped before TearDown, so a stale presets file
    // cannot leak into this test.
    fs::remove_all(pasta_);
    // Creates the folder itself along with its Scripts subfolder, where the fallback tests place
    // their file.
    fs::create_directories(pasta_ / "Scripts");
  }
  void TearDown() override { fs::remove_all(pasta_); }

  std::string Pasta() const { return pasta_.string(); }

  void Escrever(const fs::path& relativo, const std::string& texto) {
    // Binary mode writes every line feed as given, so the bytes the module reads are exactly the
    // text of the test.
    std::ofstream f(pasta_ / relativo, std::ios::binary);
    f << texto;
  }
  std::string Ler(const fs::path& relativo) {
    std::ifstream f(pasta_ / relativo);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Existe(const fs::path& relativo) { return fs::exists(pasta_ / relativo); }

  // The panel's state before the first load.
  PresetFatiador slots_[kNumPresetsFatiador] = {};
  // Start values that differ from what the test files hold, so a test can tell a value that was
  // read from one left alone; a rejected line must leave exactly these (-37, 55, true).
  double piso_ = -37.0;
  int bloco_ = 55;
  bool fechar_ = true;

  // Loads from this test's folder into the fixture's slots and current values.
  void Carregar() { CarregarPresetsFatiador(slots_, &piso_, &bloco_, &fechar_, Pasta()); }

 private:
  fs::path pasta_;
};

// Checks every slot against the built-ins except the one at index `exceto`; the default of -1
// matches no index, so then all six are checked.
void EsperarPadrao(const PresetFatiador* slots, int exceto = -1) {
  for (int k = 0; k < kNumPresetsFatiador; ++k) {
    if (k == exceto) continue;
    SCOPED_TRACE("slot P" + std::to_string(k + 1));
    EXPECT_EQ(slots[k].thresholdDb, PresetsFatiadorPadrao[k].thresholdDb);
    EXPECT_EQ(slots[k].blocoMs, PresetsFatiadorPadrao[k].blocoMs);
    EXPECT_EQ(slots[k].fecharLacunas, PresetsFatiadorPadrao[k].fecharLacunas);
    EXPECT_TRUE(slots[k].definido);
  }
}

TEST_F(PresetsTest, BuiltInPresetsAreTheSixOfTheScreen) {
  // Fields in declaration order: floor in dB, block in ms, close-gaps flag, defined.
  const PresetFatiador esperado[] = {{-37.0, 50, false, true}, {-40.0, 55, true, true},
                                     {-30.0, 60, true, true},  {-25.0, 40, false, true},
                                     {-45.0, 100, true, true}, {-50.0, 150, true, true}};
  for (int k = 0; k < kNumPresetsFatiador; ++k) {
    EXPECT_EQ(PresetsFatiadorPadrao[k].thresholdDb, esperado[k].thresholdDb);
    EXPECT_EQ(PresetsFatiadorPadrao[k].blocoMs, esperado[k].blocoMs);
    EXPECT_EQ(PresetsFatiadorPadrao[k].fecharLacunas, esperado[k].fecharLacunas);
    EXPECT_TRUE(PresetsFatiadorPadrao[k].definido);
  }
}

// With no file in either place the slots become the built-ins, but the current values are left
// exactly as they were.
TEST_F(PresetsTest, NoFileGivesBuiltInsAndKeepsCurrentValues) {
  piso_ = -12.5;
  bloco_ = 77;
  fechar_ = false;
  Carregar();
  EsperarPadrao(slots_);
  EXPECT_EQ(piso_, -12.5);
  EXPECT_EQ(bloco_, 77);
  EXPECT_FALSE(fechar_);
}

TEST_F(PresetsTest, LoadOverwritesWhateverTheSlotsHeld) {
  // Slots holding nonsense and marked undefined are all replaced, so a load never mixes old slot
  // contents with the file.
  for (auto& s : slots_) s = {1.0, 1, true, false};
  Carregar();
  EsperarPadrao(slots_);
}

// One line of the file on its own: is the current-values line taken, and with what.
struct CasoUltimo {
  const char* linha;
  bool aceito;
  double piso;
  int bloco;
  bool fechar;
};
// The printed form is the line itself, which PeloTexto turns into the case's test name.
void PrintTo(const CasoUltimo& c, std::ostream* os) { *os << c.linha; }

class LinhaUltimoTest : public PresetsTest, public ::testing::WithParamInterface<CasoUltimo> {};

TEST_P(LinhaUltimoTest, SetsCurrentValuesOnlyWhenAllThreeFieldsConvert) {
  const CasoUltimo& c = GetParam();
  // The file holds this one line and its line feed, with no slot lines, so every slot must end as
  // a built-in.
  Escrever("presets_fatiador.ini", std::string(c.linha) + "\n");
  Carregar();
  if (c.aceito) {
    EXPECT_EQ(piso_, c.piso);
    EXPECT_EQ(bloco_, c.bloco);
    EXPECT_EQ(fechar_, c.fechar);
  } else {
    EXPECT_EQ(piso_, -37.0);
    EXPECT_EQ(bloco_, 55);
    EXPECT_TRUE(fechar_);
  }
  EsperarPadrao(slots_);
}

// The table shows: blanks before a number are skipped but a blank between a number and its comma
// rejects the line; a flag field that is not exactly lowercase "true" (optionally followed by
// blanks or a carriage return) reads as false yet still accepts the line; the key is
// case-sensitive and must start the line; a negative block is kept; NaN, infinities, a double
// overflow and a block outside the int range reject the line, while INT_MAX is kept.
INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaUltimoTest,
    ::testing::Values(CasoUltimo{"LAST_USED=-42.50,80,false", true, -42.5, 80, false},
                      CasoUltimo{"LAST_USED=-40.00 ,55,true", false, 0, 0, false},
                      CasoUltimo{"LAST_USED= -40.00, 55, true", true, -40.0, 55, true},
                      CasoUltimo{"LAST_USED=-40,abc,true", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-40,55,true", true, -40.0, 55, true},
                      CasoUltimo{"LAST_USED=-40,55,", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-40,55", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-41,60,True", true, -41.0, 60, false},
                      CasoUltimo{"LAST_USED=-41,60,truex", true, -41.0, 60, false},
                      CasoUltimo{"LAST_USED=-41,60,true and more", true, -41.0, 60, true},
                      CasoUltimo{"LAST_USED=-41,60,true\r", true, -41.0, 60, true},
                      CasoUltimo{"LAST_USED=-41.5,-60,false", true, -41.5, -60, false},
                      CasoUltimo{"last_used=-41,60,false", false, 0, 0, false},
                      CasoUltimo{" LAST_USED=-41,60,false", false, 0, 0, false},
                      // Values no slicer can work with never reach it.
                      CasoUltimo{"LAST_USED=nan,55,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=inf,55,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-infinity,55,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-1e999,55,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-40,99999999999,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-40,-2147483649,false", false, 0, 0, false},
                      CasoUltimo{"LAST_USED=-40,2147483647,false", true, -40.0, 2147483647,
                                 false}),
                         PeloTexto());

// One line naming a slot: which slot it sets, and to what.
struct CasoSlot {
  const char* linha;
  int slot;  // 1 to 6; 0 when the line must change no slot
  double piso;
  int bloco;
  bool fechar;
  const char* nome = nullptr;  // for a line that makes no readable name of its own
};
void PrintTo(const CasoSlot& c, std::ostream* os) { *os << c.linha; }

class LinhaSlotTest : public PresetsTest, public ::testing::WithParamInterface<CasoSlot> {};

TEST_P(LinhaSlotTest, SetsOnlyTheNamedSlot) {
  const CasoSlot& c = GetParam();
  Escrever("presets_fatiador.ini", std::string(c.linha) + "\n");
  Carregar();
  // For a case with slot 0 this passes -1, so all six slots must still be built-ins.
  EsperarPadrao(slots_, c.slot - 1);
  if (c.slot > 0) {
    const PresetFatiador& s = slots_[c.slot - 1];
    EXPECT_EQ(s.thresholdDb, c.piso);
    EXPECT_EQ(s.blocoMs, c.bloco);
    EXPECT_EQ(s.fecharLacunas, c.fechar);
    EXPECT_TRUE(s.definido);
  }
  // Slot lines never touch the current values.
  EXPECT_EQ(piso_, -37.0);
  EXPECT_EQ(bloco_, 55);
}

// As with the current-values line, "TRUE" is accepted but reads as false; slot numbers outside 1
// to 6, separators other than commas, NaN, a double overflow and a block beyond the int range
// change no slot. The last case is longer than a line buffer, so its tail must not be read as a P1
// line of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaSlotTest,
    ::testing::Values(CasoSlot{"P3=-33.00,70,TRUE", 3, -33.0, 70, false},
                      CasoSlot{"P1=-10.25,5,true", 1, -10.25, 5, true},
                      CasoSlot{"P6=-60,300,false", 6, -60.0, 300, false},
                      CasoSlot{"P0=-33.00,70,true", 0, 0, 0, false},
                      CasoSlot{"P7=-33.00,70,true", 0, 0, 0, false},
                      CasoSlot{"P10=-33.00,70,true", 0, 0, 0, false},
                      CasoSlot{"P2=-33.00;70;true", 0, 0, 0, false},
                      CasoSlot{"P2=nan,70,true", 0, 0, 0, false},
                      CasoSlot{"P4=1e999,70,true", 0, 0, 0, false},
                      CasoSlot{"P5=-20,4294967296,true", 0, 0, 0, false},
                      // The tail of a long line is no line of its own.
                      CasoSlot{"; comment ........................................................"
                               "..............................................................."
                               "..............................................P1=-1.00,1,true",
                               0, 0, 0, false, "tail_of_a_long_line"}),
                         PeloNome());

// Traced: P2 becomes -11, then -22; the "abc" line is rejected and leaves -22. LAST_USED takes
// -44, and "oops" leaves it there. Blank and garbage lines are skipped, and the final P5 line
// counts even though no line feed ends it.
TEST_F(PresetsTest, LastValidLineOfAKeyWinsAndInvalidLinesChangeNothing) {
  Escrever("presets_fatiador.ini",
           "\n"
           "P2=-11.00,11,false\n"
           "garbage line\n"
           "\n"
           "P2=-22.00,22,true\n"
           "P2=-33.00,abc,false\n"
           "LAST_USED=-44.00,44,false\n"
           "LAST_USED=oops\n"
           "P5=-55.00,55,false");  // the last line has no line feed
  Carregar();
  EXPECT_EQ(slots_[1].thresholdDb, -22.0);
  EXPECT_EQ(slots_[1].blocoMs, 22);
  EXPECT_TRUE(slots_[1].fecharLacunas);
  EXPECT_EQ(slots_[4].thresholdDb, -55.0);
  EXPECT_EQ(slots_[4].blocoMs, 55);
  EXPECT_FALSE(slots_[4].fecharLacunas);
  EXPECT_EQ(piso_, -44.0);
  EXPECT_EQ(bloco_, 44);
  EXPECT_FALSE(fechar_);
}

// The fallback is read first, since the top file is missing. Once the top file exists, only it is
// read: P1 is back to its built-in even though Scripts still sets it, so the two files are never
// merged.
TEST_F(PresetsTest, FallbackInScriptsIsReadOnlyWhenTheFirstPathIsMissing) {
  Escrever("Scripts/presets_fatiador.ini", "LAST_USED=-20.00,20,false\nP1=-21.00,21,true\n");
  Carregar();
  EXPECT_EQ(piso_, -20.0);
  EXPECT_EQ(slots_[0].thresholdDb, -21.0);

  Escrever("presets_fatiador.ini", "LAST_USED=-30.00,30,true\n");
  // The reset makes the -30 below come from the second load, not from the first.
  piso_ = -37.0;
  Carregar();
  EXPECT_EQ(piso_, -30.0);
  EsperarPadrao(slots_);
}

// The layout is LAST_USED first, then P1 to P6 in order, floors with two decimals and flags in
// lowercase; nothing is written under Scripts.
TEST_F(PresetsTest, SaveAfterLoadFromEmptyFolderWritesSevenLines) {
  Carregar();
  SalvarPresetsFatiador(slots_, piso_, bloco_, fechar_, Pasta());
  EXPECT_EQ(Ler("presets_fatiador.ini"),
            "LAST_USED=-37.00,55,true\n"
            "P1=-37.00,50,false\n"
            "P2=-40.00,55,true\n"
            "P3=-30.00,60,true\n"
            "P4=-25.00,40,false\n"
            "P5=-45.00,100,true\n"
            "P6=-50.00,150,true\n");
  EXPECT_FALSE(Existe("Scripts/presets_fatiador.ini"));
}

// Loading from Scripts does not redirect the save: the Scripts file stays as it was and the new
// values go to the top file. The 25 characters are exactly the first line and its line feed.
TEST_F(PresetsTest, SaveGoesToTheFirstPathEvenWhenTheFallbackWasRead) {
  Escrever("Scripts/presets_fatiador.ini", "LAST_USED=-20.00,20,false\n");
  Carregar();
  SalvarPresetsFatiador(slots_, -21.0, 21, true, Pasta());
  EXPECT_EQ(Ler("Scripts/presets_fatiador.ini"), "LAST_USED=-20.00,20,false\n");
  EXPECT_EQ(Ler("presets_fatiador.ini").substr(0, 25), "LAST_USED=-21.00,21,true\n");
}

// A load keeps the full -37.456; only the save rounds it, to -37.46.
TEST_F(PresetsTest, FloorIsWrittenWithTwoDecimals) {
  Escrever("presets_fatiador.ini", "LAST_USED=-37.456,55,true\n");
  Carregar();
  EXPECT_EQ(piso_, -37.456);
  SalvarPresetsFatiador(slots_, piso_, bloco_, fechar_, Pasta());
  EXPECT_EQ(Ler("presets_fatiador.ini").substr(0, 25), "LAST_USED=-37.46,55,true\n");
}

// Undefined slots are left out, and the slots that remain keep their order.
TEST_F(PresetsTest, UndefinedSlotsAreNotWritten) {
  Carregar();
  slots_[1].definido = false;
  slots_[4].definido = false;
  SalvarPresetsFatiador(slots_, -37.0, 55, true, Pasta());
  EXPECT_EQ(Ler("presets_fatiador.ini"),
            "LAST_USED=-37.00,55,true\n"
            "P1=-37.00,50,false\n"
            "P3=-30.00,60,true\n"
            "P4=-25.00,40,false\n"
            "P6=-50.00,150,true\n");
}

// The locals start from values unlike the saved ones, and the array from uninitialized ones, so
// each check proves the value came from the file.
TEST_F(PresetsTest, SavedFileLoadsBackToTheSameValues) {
  Carregar();
  slots_[2] = {-33.25, 70, false, true};
  SalvarPresetsFatiador(slots_, -42.5, 80, false, Pasta());
  PresetFatiador lidos[kNumPresetsFatiador];
  double piso = 0;
  int bloco = 0;
  bool fechar = true;
  CarregarPresetsFatiador(lidos, &piso, &bloco, &fechar, Pasta());
  EXPECT_EQ(piso, -42.5);
  EXPECT_EQ(bloco, 80);
  EXPECT_FALSE(fechar);
  EXPECT_EQ(lidos[2].thresholdDb, -33.25);
  EXPECT_EQ(lidos[2].blocoMs, 70);
  EXPECT_FALSE(lidos[2].fecharLacunas);
  EsperarPadrao(lidos, 2);
}

// A floor far beyond any real one gives a line longer than the usual line
// buffer; it must still end with its line feed, or the next line is lost.
TEST_F(PresetsTest, HugeFloorKeepsEveryLineWhole) {
  Carregar();
  // With two fixed decimals this floor prints as more than three hundred digits, as does 1e40 on
  // the current-values line.
  slots_[0].thresholdDb = -1e300;
  SalvarPresetsFatiador(slots_, 1e40, 55, true, Pasta());
  std::ifstream f(fs::path(Pasta()) / "presets_fatiador.ini");
  std::vector<std::string> linhas;
  for (std::string l; std::getline(f, l);) linhas.push_back(l);
  // Seven lines means no line was split or joined with the next.
  ASSERT_EQ(linhas.size(), 7u);
  EXPECT_EQ(linhas[2], "P2=-40.00,55,true");

  PresetFatiador lidos[kNumPresetsFatiador];
  double piso = 0;
  int bloco = 0;
  bool fechar = false;
  CarregarPresetsFatiador(lidos, &piso, &bloco, &fechar, Pasta());
  // The fixed-point text of these large whole numbers holds every digit, so they read back as the
  // same doubles.
  EXPECT_EQ(piso, 1e40);
  EXPECT_TRUE(fechar);
  EXPECT_EQ(lidos[0].thresholdDb, -1e300);
  EsperarPadrao(lidos, 0);
}

TEST_F(PresetsTest, StoringIntoSlotFourSetsItAndTheCurrentLine) {
  Carregar();
  // Slot numbers start at 1, so 4 is index 3; the store sets that slot and also saves the stored
  // values as the current line. 26 characters is that first line with its line feed.
  GuardarPresetFatiador(slots_, 4, -20.0, 30, false, Pasta());
  EXPECT_EQ(slots_[3].thresholdDb, -20.0);
  EXPECT_EQ(slots_[3].blocoMs, 30);
  EXPECT_FALSE(slots_[3].fecharLacunas);
  EXPECT_TRUE(slots_[3].definido);
  EsperarPadrao(slots_, 3);
  const std::string texto = Ler("presets_fatiador.ini");
  EXPECT_EQ(texto.substr(0, 26), "LAST_USED=-20.00,30,false\n");
  EXPECT_NE(texto.find("\nP4=-20.00,30,false\n"), std::string::npos);
}

TEST_F(PresetsTest, StoringIntoAnUndefinedSlotDefinesIt) {
  // Starting with all slots undefined, the file gets the current line and the one stored slot, and
  // nothing else.
  for (auto& s : slots_) s = {0.0, 0, false, false};
  GuardarPresetFatiador(slots_, 6, -48.0, 90, true, Pasta());
  EXPECT_EQ(Ler("presets_fatiador.ini"), "LAST_USED=-48.00,90,true\nP6=-48.00,90,true\n");
}

TEST_F(PresetsTest, StoringIntoASlotOutsideOneToSixChangesAndWritesNothing) {
  Carregar();
  // Below 1 and above 6 alike, nothing changes and no file is created.
  for (int numero : {0, 7, -1}) {
    GuardarPresetFatiador(slots_, numero, -20.0, 30, false, Pasta());
    EsperarPadrao(slots_);
    EXPECT_FALSE(Existe("presets_fatiador.ini")) << "slot " << numero;
  }
}

TEST_F(PresetsTest, FolderThatCannotBeWrittenIsPassedOverInSilence) {
  // The backslash is how the host joins folders, so the module sees a subfolder that does not
  // exist.
  const std::string ausente = Pasta() + "\\does-not-exist";
  Carregar();
  // Save and store fail quietly; neither call creates the folder.
  SalvarPresetsFatiador(slots_, -1.0, 1, false, ausente);
  GuardarPresetFatiador(slots_, 2, -1.0, 1, false, ausente);
  EXPECT_EQ(slots_[1].thresholdDb, -1.0);  // the slot keeps the value in memory
  // A load from the missing folder resets every slot to the built-ins, including the one just
  // stored.
  CarregarPresetsFatiador(slots_, &piso_, &bloco_, &fechar_, ausente);
  EsperarPadrao(slots_);
  EXPECT_FALSE(fs::exists(fs::path(Pasta()) / "does-not-exist"));
}

// The file name is joined to the folder with a backslash.
TEST_F(PresetsTest, PathIsFolderBackslashName) {
  EXPECT_EQ(CaminhoPresetsFatiador("C:\\Users\\x\\AppData\\Roaming\\REAPER"),
            "C:\\Users\\x\\AppData\\Roaming\\REAPER\\presets_fatiador.ini");
}

}  // namespace
