// The main page's buttons, row by row as the page shows them. Every state that
// changes a button's look is read just before that button is declared.
#include "commands/comandos.h"
#include "panel/pagina_principal.h"

namespace {

struct Cor {
  int r, g, b;
};

constexpr Cor kCorNeutra = {42, 50, 58};
constexpr Cor kCorPerigo = {105, 35, 40};

constexpr Cor kCorGravar = {95, 38, 38};
constexpr Cor kCorGravarAceso = {160, 35, 35};  // blink phase while the host records
constexpr Cor kCorPlay = {50, 90, 130};
constexpr Cor kCorTocando = {38, 98, 62};
constexpr Cor kCorParar = {kCorPerigo.r - 20, kCorPerigo.g, kCorPerigo.b + 5};
constexpr Cor kCorNavegacao = {kCorNeutra.r - 6, kCorNeutra.g - 6, kCorNeutra.b - 4};

constexpr int kAlturaLinhaTransporte = 32;
constexpr int kAlturaLinha = 36;
constexpr int kVaoLinhas = 4;

// Host actions run by number, one small action for each.
constexpr int kAcaoPlayPause = 40073;
constexpr int kAcaoPlayStop = 40044;
void IrInicioProjeto() { ExecutarAcao(40042); }
void IrFimProjeto() { ExecutarAcao(40043); }

// A button declared directly rather than through the grid leaves its tooltip
// in the pass's slot itself.
ResultadoBotao BotaoDireto(ContextoCelula& contexto, int y, int altura, const char* rotulo,
                           const Cor& cor, const char* icone, const char* dica) {
  ResultadoBotao r = Botao(BufferPainel, &MousePainel, *contexto.x, y, *contexto.largura, altura,
                           rotulo, cor.r, cor.g, cor.b, icone, false, false, dica);
  if (r.dica) *contexto.dicaHover = r.dica;
  return r;
}

}  // namespace

void DeclararBotoesPaginaPrincipal(ContextoCelula& contexto, int y) {
  y = EspacoEntreLinhas(y);

  {  // Recording: blinks while the host records.
    const bool gravando = EstaGravando();
    const Cor& cor = gravando && FaseIntermitente ? kCorGravarAceso : kCorGravar;
    BotaoGrade(contexto, 1, 8, kAlturaLinhaTransporte, y, gravando ? "GRAVANDO..." : "GRAVAR",
               "rec", cor.r, cor.g, cor.b, "GRAVAR NA FAIXA SELECIONADA", false, "ExecutarGravacao",
               ExecutarGravacao, nullptr, nullptr);
    y += kAlturaLinhaTransporte + kVaoLinhas;
  }

  {  // Play / pause; the left click runs nothing while the record toggle is on.
    const bool tocando = TocandoSemGravar();
    CelulaGrade(1, 8, contexto.x, contexto.largura);
    ResultadoBotao r =
        BotaoDireto(contexto, y, kAlturaLinhaTransporte, tocando ? "PLAYING" : "PLAY / PAUSE",
                    tocando ? kCorTocando : kCorPlay, tocando ? "pause" : "play",
                    "E: PLAY/PAUSE | D: PLAY/STOP");
    if (r.cliqueEsquerdo) {
      if (!GravacaoAtiva()) ExecutarAcao(kAcaoPlayPause);
      EscreverStatus("Executado: Play/Pause");
    }
    if (r.cliqueDireito) {
      ExecutarAcao(kAcaoPlayStop);
      EscreverStatus("Executado: Play/Stop");
    }
    y += kAlturaLinhaTransporte + kVaoLinhas;
  }

  BotaoGrade(contexto, 1, 8, kAlturaLinhaTransporte, y, "PARAR", "stop", kCorParar.r, kCorParar.g,
             kCorParar.b, "PARAR + DESARMAR + LIMPAR", false, "PararTudo", PararTudo, nullptr,
             nullptr);
  y += kAlturaLinhaTransporte + kVaoLinhas;

  {  // Navigation: project and item edges.
    const Cor& c = kCorNavegacao;
    BotaoGrade(contexto, 1, 2, kAlturaLinha, y, nullptr, "start", c.r, c.g, c.b,
               "INICIO DO PROJETO", false, "Action_40042", IrInicioProjeto, nullptr, nullptr);
    BotaoGrade(contexto, 3, 2, kAlturaLinha, y, nullptr, "left", c.r, c.g, c.b,
               "INICIO DO ITEM FAIXA SEL.", false, "PrevItemStart", PrevItemStart, nullptr,
               nullptr);
    BotaoGrade(contexto, 5, 2, kAlturaLinha, y, nullptr, "right", c.r, c.g, c.b,
               "FIM DO ITEM FAIXA SEL.", false, "NextItemEnd", NextItemEnd, nullptr, nullptr);
    BotaoGrade(contexto, 7, 2, kAlturaLinha, y, nullptr, "end", c.r, c.g, c.b, "FIM DO PROJETO",
               false, "Action_40043", IrFimProjeto, nullptr, nullptr);
    y += kAlturaLinha + kVaoLinhas;
  }
}
