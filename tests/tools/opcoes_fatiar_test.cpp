// The slice command's options: what passes, with which value, and how a
// refusal names the option and the reason.
#include "opcoes_fatiar.h"
#include "support/casos.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The arguments "./lumora slice fala.wav" hands on, then `resto`.
std::vector<std::string> Mais(std::vector<std::string> resto) {
  std::vector<std::string> args = {"--dll", "m.dll", "fala.wav"};
  args.insert(args.end(), resto.begin(), resto.end());
  return args;
}

struct CasoAceito {
  const char* nome;
  std::vector<std::string> opcoes;
  double piso;
  int bloco;
  bool fechar;
};

// The log names a case by its name, not by a dump of its bytes.
void PrintTo(const CasoAceito& c, std::ostream* os) { *os << c.nome; }

class OpcaoAceitaTest : public ::testing::TestWithParam<CasoAceito> {};

TEST_P(OpcaoAceitaTest, ReachesTheSlicerWithThisValue) {
  const CasoAceito& c = GetParam();
  OpcoesFatiar o;
  std::string erro;
  ASSERT_TRUE(LerOpcoesFatiar(Mais(c.opcoes), o, erro)) << erro;
  EXPECT_EQ(o.thresholdDb, c.piso);
  EXPECT_EQ(o.blocoMs, c.bloco);
  EXPECT_EQ(o.fecharLacunas, c.fechar);
  EXPECT_EQ(o.arquivo, "fala.wav");
  EXPECT_EQ(o.dll, "m.dll");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OpcaoAceitaTest,
    ::testing::Values(
        CasoAceito{"Defaults", {}, -37.0, 55, true},
        CasoAceito{"NegativeFloor", {"--threshold-db", "-42.5"}, -42.5, 55, true},
        CasoAceito{"FloorWithPlusSign", {"--threshold-db", "+3"}, 3.0, 55, true},
        CasoAceito{"FloorInExponentForm", {"--threshold-db", "-4e1"}, -40.0, 55, true},
        CasoAceito{"FloorWithEqualsSign", {"--threshold-db=-30"}, -30.0, 55, true},
        CasoAceito{"BlockWithEqualsSign", {"--bloco-ms=80"}, -37.0, 80, true},
        // Too small for a double: rounds to zero like any other decimal
        // rounds to its nearest double.
        CasoAceito{"FloorBelowSmallestDouble", {"--threshold-db", "1e-400"}, 0.0, 55, true},
        CasoAceito{"FloorLongFractionBelowDouble",
                   {"--threshold-db", "-0.000000000001e-320"}, 0.0, 55, true},
        CasoAceito{"FloorSubnormalKept", {"--threshold-db", "1e-310"}, 1e-310, 55, true},
        CasoAceito{"BlockBelowSmallestDouble", {"--bloco-ms", "1e-400"}, -37.0, 0, true},
        CasoAceito{"Block", {"--bloco-ms", "80"}, -37.0, 80, true},
        CasoAceito{"BlockWrittenWithDecimals", {"--bloco-ms", "80.0"}, -37.0, 80, true},
        // Zero and below are the slicer's to interpret (it uses its default).
        CasoAceito{"BlockZero", {"--bloco-ms", "0"}, -37.0, 0, true},
        CasoAceito{"BlockLargestInt", {"--bloco-ms", "2147483647"}, -37.0, INT_MAX, true},
        CasoAceito{"BlockSmallestInt", {"--bloco-ms", "-2147483648"}, -37.0, INT_MIN, true},
        CasoAceito{"WithoutClosingGaps", {"--sem-fechar-lacunas"}, -37.0, 55, false},
        CasoAceito{"LastGapOptionWins", {"--sem-fechar-lacunas", "--fechar-lacunas"}, -37.0, 55,
                   true},
        CasoAceito{"LastValueWins", {"--bloco-ms", "10", "--bloco-ms", "20"}, -37.0, 20, true}),
    PeloNome());

struct CasoRecusado {
  const char* nome;
  std::vector<std::string> args;
  const char* erro;
};

void PrintTo(const CasoRecusado& c, std::ostream* os) { *os << c.nome; }

class OpcaoRecusadaTest : public ::testing::TestWithParam<CasoRecusado> {};

TEST_P(OpcaoRecusadaTest, NamesTheOptionAndTheReason) {
  const CasoRecusado& c = GetParam();
  OpcoesFatiar o;
  std::string erro;
  EXPECT_FALSE(LerOpcoesFatiar(c.args, o, erro));
  EXPECT_EQ(erro, c.erro);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OpcaoRecusadaTest,
    ::testing::Values(
        CasoRecusado{"BlockWithFraction", Mais({"--bloco-ms", "5.5"}),
                     "--bloco-ms 5.5: not a whole number"},
        CasoRecusado{"BlockAboveInt", Mais({"--bloco-ms", "2147483648"}),
                     "--bloco-ms 2147483648: outside what an int holds (-2147483648 to "
                     "2147483647)"},
        CasoRecusado{"BlockFarBelowInt", Mais({"--bloco-ms", "-1e12"}),
                     "--bloco-ms -1e12: outside what an int holds (-2147483648 to "
                     "2147483647)"},
        CasoRecusado{"BlockNaN", Mais({"--bloco-ms", "nan"}), "--bloco-ms nan: not a whole number"},
        CasoRecusado{"BlockInfinite", Mais({"--bloco-ms", "inf"}),
                     "--bloco-ms inf: not a whole number"},
        CasoRecusado{"BlockWithUnit", Mais({"--bloco-ms", "55ms"}), "--bloco-ms 55ms: not a number"},
        CasoRecusado{"BlockHexadecimal", Mais({"--bloco-ms", "0x10"}),
                     "--bloco-ms 0x10: not a number"},
        CasoRecusado{"BlockEmpty", Mais({"--bloco-ms", ""}), "--bloco-ms '': not a number"},
        CasoRecusado{"BlockMissing", Mais({"--bloco-ms"}), "--bloco-ms: needs a value"},
        CasoRecusado{"FloorNaN", Mais({"--threshold-db", "NaN"}),
                     "--threshold-db NaN: not a finite number"},
        CasoRecusado{"FloorMinusInfinity", Mais({"--threshold-db", "-infinity"}),
                     "--threshold-db -infinity: not a finite number"},
        CasoRecusado{"FloorBeyondDouble", Mais({"--threshold-db", "-1e999"}),
                     "--threshold-db -1e999: outside what a double holds"},
        CasoRecusado{"FloorBeyondDoubleWithDigitsFirst",
                     Mais({"--threshold-db", "123456789e301"}),
                     "--threshold-db 123456789e301: outside what a double holds"},
        CasoRecusado{"FloorBeyondDoubleAfterLeadingZeros",
                     Mais({"--threshold-db=0.001e312"}),
                     "--threshold-db 0.001e312: outside what a double holds"},
        CasoRecusado{"FloorEqualsSignEmpty", Mais({"--threshold-db="}),
                     "--threshold-db '': not a number"},
        CasoRecusado{"GapOptionWithValue", Mais({"--fechar-lacunas=sim"}),
                     "--fechar-lacunas: takes no value"},
        CasoRecusado{"UnknownOptionWithValue", Mais({"--piso=-40"}), "--piso: unknown option"},
        CasoRecusado{"FloorWithComma", Mais({"--threshold-db", "-37,5"}),
                     "--threshold-db -37,5: not a number"},
        CasoRecusado{"FloorLeadingBlank", Mais({"--threshold-db", " -37"}),
                     "--threshold-db  -37: not a number"},
        CasoRecusado{"FloorTwoSigns", Mais({"--threshold-db", "+-37"}),
                     "--threshold-db +-37: not a number"},
        CasoRecusado{"FloorMissing", Mais({"--threshold-db"}), "--threshold-db: needs a value"},
        CasoRecusado{"UnknownOption", Mais({"--piso", "-40"}), "--piso: unknown option"},
        CasoRecusado{"SecondFile", Mais({"outra.wav"}),
                     "outra.wav: one file at a time (already given: fala.wav)"},
        CasoRecusado{"SecondFileAfterDoubleDash", Mais({"--", "--bloco-ms"}),
                     "--bloco-ms: one file at a time (already given: fala.wav)"},
        CasoRecusado{"SecondFileNamedAsTyped",
                     {"--dll", "m.dll", "--nome", "minha fala.wav", "Z:\\tmp\\l\\a.wav", "b.wav"},
                     "b.wav: one file at a time (already given: minha fala.wav)"},
        CasoRecusado{"EmptyFileName", {"--dll", "m.dll", ""}, "'': not a file name"},
        CasoRecusado{"NoFile", {"--dll", "m.dll"}, "no WAV file given"},
        CasoRecusado{"NoModule", {"fala.wav"}, "--dll: the module to load is not given"}),
    PeloNome());

TEST(OpcoesFatiarTest, FileNamesPassThroughByteForByte) {
  // Names arrive as UTF-8; none of their bytes is an option character.
  for (const std::string nome : {"音声 テスト.wav", "gravação – ação.wav", "-"}) {
    OpcoesFatiar o;
    std::string erro;
    ASSERT_TRUE(LerOpcoesFatiar({"--dll", "m.dll", nome}, o, erro)) << erro;
    EXPECT_EQ(o.arquivo, nome);
  }
}

TEST(OpcoesFatiarTest, DoubleDashEndsTheOptions) {
  OpcoesFatiar o;
  std::string erro;
  ASSERT_TRUE(LerOpcoesFatiar({"--dll", "m.dll", "--bloco-ms", "80", "--", "-take1.wav"}, o, erro))
      << erro;
  EXPECT_EQ(o.arquivo, "-take1.wav");
  EXPECT_EQ(o.blocoMs, 80);
}

TEST(OpcoesFatiarTest, MessagesNameTheFileAsTypedNeverInWineForm) {
  struct {
    std::vector<std::string> args;
    const char* nome;
  } casos[] = {
      {{"--dll", "m.dll", "gravacao.wav"}, "gravacao.wav"},
      {{"--dll", "m.dll", "Z:\\home\\ana\\gravacao.wav"}, "/home/ana/gravacao.wav"},
      {{"--dll", "m.dll", "C:\\gravacao.wav"}, "C:\\gravacao.wav"},
      // ./lumora opens an awkward name through a link and hands the typed one on.
      {{"--dll", "m.dll", "--nome", "a?b.wav", "Z:\\tmp\\lumora.x\\entrada.wav"}, "a?b.wav"},
  };
  for (const auto& c : casos) {
    OpcoesFatiar o;
    std::string erro;
    ASSERT_TRUE(LerOpcoesFatiar(c.args, o, erro)) << erro;
    EXPECT_EQ(o.nome, c.nome);
  }
}

TEST(OpcoesFatiarTest, ARefusedValueLeavesTheDefault) {
  OpcoesFatiar o;
  std::string erro;
  EXPECT_FALSE(LerOpcoesFatiar(Mais({"--threshold-db", "nan", "--bloco-ms", "5.5"}), o, erro));
  EXPECT_EQ(o.thresholdDb, -37.0);
  EXPECT_EQ(o.blocoMs, 55);
}

}  // namespace
