// The main page's buttons, row by row as the page shows them. Rows whose
// buttons share one shape are tables; the buttons that report for themselves
// are declared in place. Every state that changes a button's look is read just
// before that button is declared, so a click shows on it from the next pass.
#include "panel/botoes_principal.h"

#include "commands/comandos.h"
#include "panel/moldura.h"
#include "panel/tela_fatiador.h"

// Starts on. DeclararRipple reads it on each left click to choose between a button's two actions,
// and the R button's label and colour read it too; only the R button flips it.
bool RippleAtivo = true;

// Swatch colours as red, green, blue from 0 to 255. The first colour row takes entries 0 .. 7 and
// the bottom row 8 .. 14.
const int PaletaCores[NumCoresPaleta][3] = {
    {250, 206, 205}, {250, 223, 196}, {255, 251, 171}, {135, 254, 185}, {187, 227, 250},
    {220, 196, 222}, {196, 189, 217}, {244, 169, 200}, {252, 205, 224}, {150, 150, 150},
    {119, 146, 165}, {39, 190, 171},  {240, 75, 75},   {255, 130, 45},  {60, 220, 110},
};

namespace {

// Each N makes a separate function taking no arguments, so a region number can sit in an Acao
// table.
template <int N>
void TocarRegiao() {
  PlayRegiao(N);
}

// One small action for each host action number that a button runs.
template <int N>
void AcaoHost() {
  ExecutarAcao(N);
}

// The zoom buttons' repeat actions: the same host actions, kept apart from
// the click actions that report.
template <int N>
void RepeticaoHost() {
  // Being a separate template, RepeticaoHost<N> has a different address from AcaoHost<N> for the
  // same N.
  ExecutarAcao(N);
}

constexpr int kAcaoPlayPause = 40073;
// "Item: Remove items". The host's DEL action (40697) removes what the cursor
// context names, the tracks when the user last clicked a track panel, and a
// click on this panel does not change that context.
constexpr int kAcaoRemoverItens = 40006;
constexpr int kAcaoPlayStop = 40044;

// These fix ZoomAllFaixas's argument to true or false, so each fits an action slot that takes no
// arguments.
void ZoomEsticar() { ZoomAllFaixas(true); }
void ZoomSoAltura() { ZoomAllFaixas(false); }

}  // namespace

// Entry n - 1 passes n to PlayRegiao; the button labelled n calls it.
const Acao AcoesRegiao[NumAcoesRegiao] = {TocarRegiao<1>, TocarRegiao<2>, TocarRegiao<3>,
                                          TocarRegiao<4>, TocarRegiao<5>, TocarRegiao<6>,
                                          TocarRegiao<7>};

// The high bit of GetAsyncKeyState is set while the key is down at the moment of the call, so
// Shift is checked as the click is handled.
bool ShiftPressionado() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// Each click takes two steps through PassoClipEsq; MvClipDir below does the same to the right.
void MvClipEsq() {
  PassoClipEsq();
  PassoClipEsq();
}

void MvClipDir() {
  PassoClipDir();
  PassoClipDir();
}

// Shift is read when the action runs, while the table reports the action as "ColaClipEsq" either
// way.
void ColaOuMoveClipEsq() {
  if (ShiftPressionado())
    MvClipEsq();
  else
    ColaClipEsq();
}

void ColaOuMoveClipDir() {
  if (ShiftPressionado())
    MvClipDir();
  else
    ColaClipDir();
}

namespace {

// Channels from 0 to 255, handed to the button calls one by one.
struct Cor {
  int r, g, b;
};

constexpr Cor kCorNeutra = {42, 50, 58};
constexpr Cor kCorPerigo = {105, 35, 40};
constexpr Cor kCorTrim = {80, 45, 95};
constexpr Cor kCorSelecao = {45, 80, 115};

constexpr Cor kCorGravar = {95, 38, 38};
constexpr Cor kCorGravarAceso = {160, 35, 35};  // blink phase while the host records
constexpr Cor kCorPlay = {50, 90, 130};
constexpr Cor kCorTocando = {38, 98, 62};
// This works out to {85, 35, 45}.
constexpr Cor kCorParar = {kCorPerigo.r - 20, kCorPerigo.g, kCorPerigo.b + 5};
// This works out to {36, 44, 54}.
constexpr Cor kCorNavegacao = {kCorNeutra.r - 6, kCorNeutra.g - 6, kCorNeutra.b - 4};
constexpr Cor kCorRegiao = {45, 100, 65};
constexpr Cor kCorCriarRegiao = {45, 110, 130};
constexpr Cor kCorApagarRegiao = {140, 50, 50};
constexpr Cor kCorPartir = {110, 60, 135};
constexpr Cor kCorRippleLigado = {45, 140, 95};
constexpr Cor kCorFatiador = {190, 95, 40};
constexpr Cor kCorMoverLado = {40, 58, 48};
constexpr Cor kCorBounce = {40, 62, 75};
constexpr Cor kCorRender = {82, 50, 25};
constexpr Cor kCorDesktop = {35, 70, 42};
constexpr Cor kCorPasta = {40, 52, 70};
constexpr Cor kCorConfig = {55, 55, 55};
constexpr Cor kCorLimparCor = {25, 25, 28};

// Through Abaixo, a transport row at y = 100 puts the next row at 100 + 32 + 4 = 136.
constexpr int kAlturaLinhaTransporte = 32;
constexpr int kAlturaLinha = 36;
constexpr int kVaoLinhas = 4;

// The region row has places of its own: nine buttons 30 wide, 34 apart.
constexpr int kXRegioes = 8;
// Button n starts at 8 + 34 * (n - 1), so the third starts at 76, leaving 4 pixels between
// buttons.
constexpr int kPassoRegioes = 34;
constexpr int kLarguraRegiao = 30;

// One mouse button's action and the name it is reported under.
struct Lado {
  // nome is the text reported for the click, and acao is what the click runs.
  const char* nome;
  Acao acao;
};

// Used for a mouse button that has nothing to do: both name and action are null.
constexpr Lado kNenhum = {nullptr, nullptr};

// A host action by number is reported as "Action_" and the number.
#define LUMORA_ACAO_HOST(n) Lado{"Action_" #n, AcaoHost<n>}

// A grid button of a row of the table.
struct BotaoTabela {
  // A grid column from 1 to 8 on this page and the number of columns it spans; DEL at {7, 1}
  // leaves column 8 for the ripple switch.
  int coluna, span;
  const char* rotulo;
  const char* icone;
  Cor cor;
  const char* dica;
  Lado esquerdo, direito;
  bool (*aceso)() = nullptr;  // lit while it answers true; null: never lit
  Acao repetirEsquerda = nullptr;  // auto-repeat while held (zoom only)
  Acao repetirDireita = nullptr;
};

// A button declared directly that runs its own command on either mouse button
// and reports "Executado: <name>".
struct BotaoRelato {
  const char* rotulo;
  const char* icone;
  Cor cor;
  const char* dica;
  Lado esquerdo, direito;
};

// A button declared directly whose left click depends on the ripple mode.
struct BotaoRipple {
  int coluna, span;
  const char* rotulo;
  Cor cor;
  const char* dica;
  // Only the left click is read: comRipple runs while RippleAtivo is true, semRipple otherwise.
  Lado comRipple, semRipple;
};

// --- The table ----------------------------------------------------------------

const BotaoTabela kParar = {1, 8, "PARAR", "stop", kCorParar, "PARAR + DESARMAR + LIMPAR",
                            {"PararTudo", PararTudo}, kNenhum};

// Four buttons, two columns each, filling columns 1 .. 8.
const BotaoTabela kLinhaNavegacao[] = {
    {1, 2, nullptr, "start", kCorNavegacao, "INICIO DO PROJETO", LUMORA_ACAO_HOST(40042),
     kNenhum},
    {3, 2, nullptr, "left", kCorNavegacao, "INICIO DO ITEM FAIXA SEL.",
     {"PrevItemStart", PrevItemStart}, kNenhum},
    {5, 2, nullptr, "right", kCorNavegacao, "FIM DO ITEM FAIXA SEL.",
     {"NextItemEnd", NextItemEnd}, kNenhum},
    {7, 2, nullptr, "end", kCorNavegacao, "FIM DO PROJETO", LUMORA_ACAO_HOST(40043), kNenhum},
};

// Both of these are declared through DeclararRelato, so each mouse button runs and reports its own
// side.
const BotaoRelato kCriarRegiao = {"+", nullptr, kCorCriarRegiao,
                                  "ESQ: CRIA/RENOMEIA COM NOME | DIR: CRIA REGIAO NA SEL.",
                                  {"CriarOuRenomearRegiao", CriarOuRenomearRegiao},
                                  {"SelTempoERegiao", SelTempoERegiao}};
const BotaoRelato kApagarRegiao = {"-", nullptr, kCorApagarRegiao,
                                   "ESQ: DELETA REGIAO (CURSOR) | DIR: LIMPA TODAS",
                                   {"DeletarRegiaoSobCursor", DeletarRegiaoSobCursor},
                                   {"LimparRegioes", LimparRegioes}};

const BotaoRipple kTrimEsquerda = {1, 2, "[< TRIM", kCorTrim, "APARA BORDA ESQ",
                                   {"TrimEsquerda", TrimEsquerda}, {"CortarE", CortarE}};
const BotaoTabela kPartir = {3, 2, "PARTIR", nullptr, kCorPartir, "DIVIDIR ITEM",
                             {"SplitNoCursor", SplitNoCursor}, kNenhum};
const BotaoRipple kTrimDireita = {5, 2, "TRIM >]", kCorTrim, "APARA BORDA DIR",
                                  {"TrimDireita", TrimDireita}, {"CortarD", CortarD}};
// With ripple off, the left click runs the host's removal action and is reported as "Deletar Itens
// (nativo)".
const BotaoRipple kExcluir = {7, 1, "DEL", kCorPerigo, "EXCLUIR SEL.",
                              {"ExcluirRipple", ExcluirRipple},
                              {"Deletar Itens (nativo)", AcaoHost<kAcaoRemoverItens>}};

// Takes columns 1 .. 4; the gap-options menu button takes 5 .. 8 in the same row.
const BotaoTabela kFatiador = {1, 4, "AUTO FATIADOR", nullptr, kCorFatiador,
                               "FATIAR AUTOMATICAMENTE O ITEM",
                               {"EntrarModoFatiador", EntrarModoFatiador}, kNenhum};

// Starts at column 4 because the SELECIONAR menu button, declared first in this row, takes columns
// 1 .. 3.
const BotaoTabela kLinhaSelecao[] = {
    {4, 3, "S. FLOW", nullptr, kCorSelecao, "SEL. CONTINUA EM FLUXO",
     {"SelecaoFluxo", SelecaoFluxo}, kNenhum},
    {7, 2, "S. TIME", nullptr, kCorSelecao, "SEL. DE TEMPO DOS ITENS SELECIONADOS",
     {"SelTempoItens", SelTempoItens}, kNenhum},
};

// MUTE is lit while ItensSelecionadosMutados answers true, asked again on each pass.
const BotaoTabela kLinhaEdicao[] = {
    {1, 2, "DUP", nullptr, kCorNeutra, "E: DUPLICAR ITENS | D: DUPLICAR PISTAS",
     LUMORA_ACAO_HOST(41295), LUMORA_ACAO_HOST(40062)},
    {3, 2, "VOL", nullptr, kCorNeutra, "ADICIONA ENVELOPE DE VOLUME",
     {"VolEnvelope", VolEnvelope}, kNenhum},
    {5, 2, nullptr, "up", kCorNeutra, "E: ITEM PARA CIMA | D: PISTA PARA CIMA",
     {"MvClipCima", MvClipCima}, {"MvPistaCima", MvPistaCima}},
    {7, 2, "MUTE", nullptr, kCorNeutra, "MUTA OU DESMUTA ITEMS", {"MuteClip", MuteClip}, kNenhum,
     ItensSelecionadosMutados},
};

const BotaoTabela kLinhaMover[] = {
    {1, 2, "MEDIA", nullptr, kCorNeutra, "ABRIR/FECHAR O MEDIA EXPLORER",
     LUMORA_ACAO_HOST(50124), kNenhum},
    // Reported as the glue with or without Shift.
    {3, 2, nullptr, "left", kCorMoverLado, "L: COLA NO ANTERIOR | SHIFT+L / R: MOVE 20MS ESQ",
     {"ColaClipEsq", ColaOuMoveClipEsq}, {"MvClipEsq", MvClipEsq}},
    {5, 2, nullptr, "down", kCorNeutra, "L: ITEM PARA BAIXO | R: PISTA PARA BAIXO",
     {"MvClipBaixo", MvClipBaixo}, {"MvPistaBaixo", MvPistaBaixo}},
    {7, 2, nullptr, "right", kCorMoverLado, "L: COLA ITEM SEGUINTE | SHIFT+L / R: MOVE 20MS DIR",
     {"ColaClipDir", ColaOuMoveClipDir}, {"MvClipDir", MvClipDir}},
};

// The two zoom-axis buttons report their click actions through AcaoHost and repeat through
// RepeticaoHost while held.
const BotaoTabela kLinhaZoom[] = {
    {1, 2, nullptr, "zoom_in", kCorNeutra, "L: ZOOM IN HORIZONTAL | R: ZOOM OUT HORIZONTAL",
     LUMORA_ACAO_HOST(1012), LUMORA_ACAO_HOST(1011), nullptr, RepeticaoHost<1012>,
     RepeticaoHost<1011>},
    {3, 2, nullptr, "zoom_vert", kCorNeutra, "L: ZOOM IN VERTICAL | R: ZOOM OUT VERTICAL",
     LUMORA_ACAO_HOST(40111), LUMORA_ACAO_HOST(40112), nullptr, RepeticaoHost<40111>,
     RepeticaoHost<40112>},
    {5, 2, nullptr, "zoom_sel", kCorSelecao, "ZOOM NA SELECAO", {"VerSelecao", VerSelecao},
     kNenhum},
    {7, 2, nullptr, "zoom_all", kCorNeutra, "E: ESTICAR | R: AJUSTA ALTURA",
     {"ZoomAllFaixas(esticar)", ZoomEsticar}, {"ZoomAllFaixas(so_altura)", ZoomSoAltura}},
};

const BotaoTabela kLinhaBounce[] = {
    {1, 2, "BOUNCE", nullptr, kCorBounce, "BOUNCE INTELIGENTE",
     {"BounceInteligente", BounceInteligente}, kNenhum},
    {3, 2, "STEM", nullptr, kCorBounce, "L: SEL. TRILHA BOUNCE | R: APAGA STEM SEL.",
     LUMORA_ACAO_HOST(40435), LUMORA_ACAO_HOST(40129)},
    {5, 2, "STEREO", nullptr, kCorBounce, "GLUE STEREO", {"StereoRender", StereoRender}, kNenhum},
    {7, 2, "MONO", nullptr, kCorBounce, "GLUE MONO", {"MonoRender", MonoRender}, kNenhum},
};

const BotaoTabela kLinhaRender[] = {
    {1, 2, "RENDER", nullptr, kCorRender, "RENDERIZA PROJETO", {"RenderProjeto", RenderProjeto},
     kNenhum},
    {3, 2, "DESKTOP", nullptr, kCorDesktop, "RENDERIZA PROJ. PARA AREA DE TRABALHO",
     {"RenderPreLeigo", RenderPreLeigo}, kNenhum},
    {5, 2, "FOLDER", nullptr, kCorPasta, "ABRE ARQUIVO DIRETO NO EXPLORER",
     {"AbrirDiretorio", AbrirDiretorio}, kNenhum},
    {7, 2, "CONFIG", nullptr, kCorConfig, "ABRE PREFERENCIAS DO RENDER", LUMORA_ACAO_HOST(40015),
     kNenhum},
};

// Sits in column 1 of the bottom colour row, left of its seven swatches.
const BotaoRelato kLimparCor = {nullptr, "clear", kCorLimparCor,
                                "E: LIMPA COR DO ITEM | D: LIMPA COR DA TRACK",
                                {"LimparCorItens", LimparCorItens},
                                {"LimparCorFaixas", LimparCorFaixas}};

#undef LUMORA_ACAO_HOST

// --- Declaring the buttons ------------------------------------------------------

// The row below one of the given height, after the usual gap.
int Abaixo(int y, int altura) { return y + altura + kVaoLinhas; }

void DeclararGrade(ContextoCelula& contexto, int y, int altura, const BotaoTabela& b) {
  // The lit state is asked for just before the button is declared, once per pass.
  const bool aceso = b.aceso != nullptr && b.aceso();
  ResultadoBotao r = BotaoGrade(contexto, b.coluna, b.span, altura, y, b.rotulo, b.icone, b.cor.r,
                                b.cor.g, b.cor.b, b.dica, aceso, b.esquerdo.nome, b.esquerdo.acao,
                                b.direito.nome, b.direito.acao);
  // Only the zoom entries set a repeat, so DefinirRepeticao is called for no other button.
  if (b.repetirEsquerda || b.repetirDireita)
    DefinirRepeticao(r, b.repetirEsquerda, b.repetirDireita);
}

// N is deduced from the array, so a row of any length is declared in table order.
template <int N>
void DeclararLinhaGrade(ContextoCelula& contexto, int y, int altura,
                        const BotaoTabela (&linha)[N]) {
  for (const BotaoTabela& b : linha) DeclararGrade(contexto, y, altura, b);
}

// Direct buttons are never lit and pass no actions; the caller acts on the clicks in the
// ResultadoBotao.
ResultadoBotao BotaoDireto(ContextoCelula& contexto, int x, int y, int largura, int altura,
                           const char* rotulo, const char* icone, const Cor& cor,
                           const char* dica) {
  return BotaoPagina(contexto, x, y, largura, altura, rotulo, icone, cor.r, cor.g, cor.b, dica,
                     false);
}

ResultadoBotao BotaoDiretoCelula(ContextoCelula& contexto, int coluna, int span, int y, int altura,
                                 const char* rotulo, const char* icone, const Cor& cor,
                                 const char* dica) {
  CelulaGrade(coluna, span, contexto.x, contexto.largura);
  // The cell's x and width are read back from contexto.x and contexto.largura after CelulaGrade
  // has been called with them.
  return BotaoDireto(contexto, *contexto.x, y, *contexto.largura, altura, rotulo, icone, cor, dica);
}

void Executar(const Lado& lado) {
  // The action runs first and the status line is written after it.
  lado.acao();
  EscreverStatus("Executado: %s", lado.nome);
}

// The height is always kAlturaLinha; the caller supplies x and width.
void DeclararRelato(ContextoCelula& contexto, int x, int y, int largura, const BotaoRelato& b) {
  ResultadoBotao r =
      BotaoDireto(contexto, x, y, largura, kAlturaLinha, b.rotulo, b.icone, b.cor, b.dica);
  if (r.cliqueEsquerdo) Executar(b.esquerdo);
  if (r.cliqueDireito) Executar(b.direito);
}

void DeclararRipple(ContextoCelula& contexto, int y, const BotaoRipple& b) {
  ResultadoBotao r =
      BotaoDiretoCelula(contexto, b.coluna, b.span, y, kAlturaLinha, b.rotulo, nullptr, b.cor,
                        b.dica);
  // RippleAtivo is read when the click is handled, so the choice follows the switch as it stands
  // at that moment.
  if (r.cliqueEsquerdo) Executar(RippleAtivo ? b.comRipple : b.semRipple);
}

// The button only asks for its menu; the window opens it once the paint is over.
void DeclararPedidoMenu(ContextoCelula& contexto, int coluna, int span, int y, const char* rotulo,
                        const Cor& cor, const char* dica, bool* pedido) {
  ResultadoBotao r =
      BotaoDiretoCelula(contexto, coluna, span, y, kAlturaLinha, rotulo, nullptr, cor, dica);
  // The flag is only ever set here, never cleared.
  if (r.cliqueEsquerdo) *pedido = true;
}

// A swatch has no label or icon, only its colour as the fill; the left click colours items and the
// right click tracks.
void DeclararAmostra(ContextoCelula& contexto, int coluna, int y, const int (&cor)[3]) {
  ResultadoBotao r =
      BotaoDiretoCelula(contexto, coluna, 1, y, kAlturaLinha, nullptr, nullptr,
                        {cor[0], cor[1], cor[2]}, "E: COR DO ITEM | D: COR DA TRACK");
  if (r.cliqueEsquerdo) {
    AplicarCorItens(cor[0], cor[1], cor[2]);
    EscreverStatus("Executado: AplicarCorItens");
  }
  if (r.cliqueDireito) {
    AplicarCorFaixas(cor[0], cor[1], cor[2]);
    EscreverStatus("Executado: AplicarCorFaixas");
  }
}

// --- The rows -----------------------------------------------------------------------

void DeclararGravar(ContextoCelula& contexto, int y) {
  const bool gravando = EstaGravando();
  // The lit colour shows only while recording and while FaseIntermitente is true.
  const Cor& cor = gravando && FaseIntermitente ? kCorGravarAceso : kCorGravar;
  // Never lit, and the right button has no action; the left click runs ExecutarGravacao through
  // BotaoGrade.
  BotaoGrade(contexto, 1, 8, kAlturaLinhaTransporte, y, gravando ? "GRAVANDO..." : "GRAVAR", "rec",
             cor.r, cor.g, cor.b, "GRAVAR NA FAIXA SELECIONADA", false, "ExecutarGravacao",
             ExecutarGravacao, nullptr, nullptr);
}

// The left click runs nothing while the record toggle is on, and reports all the same.
void DeclararPlay(ContextoCelula& contexto, int y) {
  // Playback without recording switches the label, the icon and the colour together.
  const bool tocando = TocandoSemGravar();
  ResultadoBotao r = BotaoDiretoCelula(
      contexto, 1, 8, y, kAlturaLinhaTransporte, tocando ? "PLAYING" : "PLAY / PAUSE",
      tocando ? "pause" : "play", tocando ? kCorTocando : kCorPlay, "E: PLAY/PAUSE | D: PLAY/STOP");
  if (r.cliqueEsquerdo) {
    if (!GravacaoAtiva()) ExecutarAcao(kAcaoPlayPause);
    EscreverStatus("Executado: Play/Pause");
  }
  if (r.cliqueDireito) {
    // The right click sends the play/stop action whether or not recording is on.
    ExecutarAcao(kAcaoPlayStop);
    EscreverStatus("Executado: Play/Stop");
  }
}

void DeclararLinhaRegioes(ContextoCelula& contexto, int y) {
  for (int n = 1; n <= NumAcoesRegiao; ++n) {
    // A one-character label: n = 3 gives "3".
    const char rotulo[2] = {static_cast<char>('0' + n), '\0'};
    // For n = 1 the x is 8, for n = 7 it is 212.
    ResultadoBotao r = BotaoDireto(contexto, kXRegioes + kPassoRegioes * (n - 1), y, kLarguraRegiao,
                                   kAlturaLinha, rotulo, nullptr, kCorRegiao, "TOCA A REGIAO");
    if (r.cliqueEsquerdo) {
      AcoesRegiao[n - 1]();
      EscreverStatus("Executado: PlayRegiao(%d)", n);
    }
  }
  // The two region-edit buttons take the next two places, at x = 246 and x = 280.
  DeclararRelato(contexto, kXRegioes + kPassoRegioes * 7, y, kLarguraRegiao, kCriarRegiao);
  DeclararRelato(contexto, kXRegioes + kPassoRegioes * 8, y, kLarguraRegiao, kApagarRegiao);
}

void DeclararLinhaTrim(ContextoCelula& contexto, int y) {
  DeclararRipple(contexto, y, kTrimEsquerda);
  DeclararGrade(contexto, y, kAlturaLinha, kPartir);
  DeclararRipple(contexto, y, kTrimDireita);
  DeclararRipple(contexto, y, kExcluir);

  // This button is declared after the three ripple buttons of the row, so a click here reaches
  // them on the next pass. Its label, "[R]" when on, shows the value from before the flip.
  ResultadoBotao r =
      BotaoDiretoCelula(contexto, 8, 1, y, kAlturaLinha, RippleAtivo ? "[R]" : "R", nullptr,
                        RippleAtivo ? kCorRippleLigado : kCorNeutra, "RIPPLE: TRIM REMOVENDO");
  if (r.cliqueEsquerdo) {
    // The new state is reported at once, although the buttons have already been declared with the
    // old one.
    RippleAtivo = !RippleAtivo;
    EscreverStatus("Ripple: %s", RippleAtivo ? "ON" : "OFF");
  }
}

void DeclararLinhaCores(ContextoCelula& contexto, int y, int primeiraColuna, int primeiraCor) {
  // The first row runs columns 1 .. 8 over colours 0 .. 7; the call with (2, 8) runs columns 2 ..
  // 8 over colours 8 .. 14.
  for (int coluna = primeiraColuna; coluna <= 8; ++coluna)
    DeclararAmostra(contexto, coluna, y, PaletaCores[primeiraCor + coluna - primeiraColuna]);
}

}  // namespace

void DeclararBotoesPaginaPrincipal(ContextoCelula& contexto, int y) {
  // The starting y goes through EspacoEntreLinhas before the first row, as it does after most
  // groups.
  y = EspacoEntreLinhas(y);

  DeclararGravar(contexto, y);
  // Each transport row is 32 tall, so the next one starts 36 lower.
  y = Abaixo(y, kAlturaLinhaTransporte);

  DeclararPlay(contexto, y);
  y = Abaixo(y, kAlturaLinhaTransporte);

  // One button spanning all eight columns, never lit, with nothing on the right click.
  DeclararGrade(contexto, y, kAlturaLinhaTransporte, kParar);
  y = Abaixo(y, kAlturaLinhaTransporte);

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaNavegacao);
  // Rows separated by EspacoEntreLinhas form groups. Edit and move (after the edit row) and the
  // two colour rows are joined by the plain gap alone.
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararLinhaRegioes(contexto, y);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararLinhaTrim(contexto, y);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararGrade(contexto, y, kAlturaLinha, kFatiador);
  // Declared on the same y as kFatiador, in columns 5 .. 8.
  DeclararPedidoMenu(contexto, 5, 4, y, "FECHAR LACUNAS", kCorNeutra, "OPCOES DE LACUNA",
                     &PedidoMenuLacunas);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  // Declared before kLinhaSelecao, in columns 1 .. 3 of the same row.
  DeclararPedidoMenu(contexto, 1, 3, y, "SELECIONAR", kCorSelecao, "MENU: SELECIONAR ITENS",
                     &PedidoMenuSelecao);
  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaSelecao);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaEdicao);
  y = Abaixo(y, kAlturaLinha);

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaMover);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaZoom);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaBounce);
  // The render row keeps only the extra space above it, without the usual gap.
  y = EspacoEntreLinhas(y + kAlturaLinha);

  DeclararLinhaGrade(contexto, y, kAlturaLinha, kLinhaRender);
  y = EspacoEntreLinhas(Abaixo(y, kAlturaLinha));

  // Swatches in columns 1 .. 8 with colours 0 .. 7.
  DeclararLinhaCores(contexto, y, 1, 0);
  y = Abaixo(y, kAlturaLinha);

  // CelulaGrade places column 1, and DeclararRelato takes that x and width for the clear-colour
  // button.
  CelulaGrade(1, 1, contexto.x, contexto.largura);
  DeclararRelato(contexto, *contexto.x, y, *contexto.largura, kLimparCor);
  // The remaining columns 2 .. 8 take colours 8 .. 14.
  DeclararLinhaCores(contexto, y, 2, 8);
}
