#include "panel/tela_fatiador.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "commands/comandos.h"
#include "core/api_host.h"
#include "panel/moldura.h"
#include "slicer/bounce_entrada.h"
#include "slicer/fatiador.h"
#include "slicer/preview.h"

double ThresholdDbAtual = -37.0;
int BlocoMsAtual = 55;
bool FecharLacunasAtual = true;
PresetFatiador PresetsFatiador[kNumPresetsFatiador] = {};
bool PresetsCarregados = false;
bool OverlaySalvarPreset = false;
const char* SliderAtivo = nullptr;

namespace {

// Seconds of hidden source the input bounce gives the item on each side.
constexpr double kMargemBounceEntrada = 10.0;

constexpr double kPisoMinimo = -80.0;
constexpr double kPisoMaximo = -6.0;
constexpr int kBlocoMinimo = 1;
constexpr int kBlocoMaximo = 500;

const char kIdSliderPiso[] = "db";
const char kIdSliderBloco[] = "ms";

// Body layout: a left margin of 8 and a content width of 304.
constexpr int kMargem = 8;
constexpr int kLarguraConteudo = 304;
constexpr int kYPresets = 35;
constexpr int kPassoPreset = 51;
constexpr int kLarguraPreset = 47;
constexpr int kAlturaPreset = 24;
constexpr int kYPiso = 69;
constexpr int kYBloco = 115;
constexpr int kYLacunas = 161;
constexpr int kYSalvar = 202;
constexpr int kYSair = 243;
constexpr int kAlturaLinha = 36;
constexpr int kLarguraPasso = 40;  // the "-" and "+" buttons
constexpr int kXSlider = 53;
constexpr int kLarguraSlider = 214;
constexpr int kXMais = 272;
constexpr int kLarguraSair = 149;
constexpr int kXAplicar = 162;

// The save overlay, centred vertically on the client area.
constexpr int kAlturaCaixa = 200;
constexpr int kXCaixa = 20;
constexpr int kLarguraCaixa = 280;
constexpr int kXConteudoCaixa = 30;
constexpr int kLarguraConteudoCaixa = 260;
constexpr int kLarguraSlot = 83;
constexpr int kPassoSlotX = 88;
constexpr int kPassoSlotY = 41;
constexpr LICE_pixel kCorEscurecer = 0xD9000000;
constexpr float kOpacidadeEscurecer = 0.85f;
constexpr LICE_pixel kCorCaixa = 0xFF28282D;

const char kMensagemCancelado[] = "Modo Fatiador cancelado (atividade fora do painel)";

// A button of the body: disabled while the save overlay is open. The result
// counts as a click only while the overlay is closed.
bool BotaoCorpo(int x, int y, int w, int h, const char* rotulo, int red, int green, int blue,
                bool aceso = false) {
  const bool desabilitado = OverlaySalvarPreset;
  ResultadoBotao r = Botao(BufferPainel, &MousePainel, x, y, w, h, rotulo, red, green, blue,
                           nullptr, aceso, desabilitado, nullptr);
  return r.cliqueEsquerdo && !OverlaySalvarPreset;
}

ResultadoSlider SliderCorpo(const char* id, int y, const char* rotulo, float valor, float minimo,
                            float maximo) {
  return BotaoSlider(BufferPainel, &MousePainel, id, &SliderAtivo, kXSlider, y, kLarguraSlider,
                     kAlturaLinha, rotulo, 45, 100, 120, valor, minimo, maximo, OverlaySalvarPreset,
                     nullptr);
}

// Values read from the presets file get no range test; a floor beyond the
// range of a float reaches the slider at the float's limit rather than as an
// undefined conversion. Either way its fill is drawn clamped.
float ValorSlider(double valor) {
  return static_cast<float>(std::clamp<double>(valor, -FLT_MAX, FLT_MAX));
}

bool BotaoOverlay(int x, int y, int w, int h, const char* rotulo, int red, int green, int blue) {
  return Botao(BufferPainel, &MousePainel, x, y, w, h, rotulo, red, green, blue, nullptr, false,
               false, nullptr)
      .cliqueEsquerdo;
}

// Every change takes the last try back and slices the remembered selection
// again with the values as they now stand.
void RefazerPreview() {
  AtualizarPreviewFatiador(FecharLacunasAtual, BlocoMsAtual, ThresholdDbAtual);
}

// "-" and "+" of the block, in 64 bits: a block read from the presets file
// gets no range test, and one at the ends of the int range must not overflow.
int PassoBloco(int passo) {
  const long long bloco = static_cast<long long>(BlocoMsAtual) + passo;
  return static_cast<int>(passo < 0 ? std::max<long long>(bloco, kBlocoMinimo)
                                    : std::min<long long>(bloco, kBlocoMaximo));
}

void SalvarValoresAtuais() {
  SalvarPresetsFatiador(PresetsFatiador, ThresholdDbAtual, BlocoMsAtual, FecharLacunasAtual,
                        CaminhoPainel);
}

// "VOLTAR": the tries and the input bounce are taken back.
void SairDesfazendo() {
  SalvarValoresAtuais();
  CancelarFatiador();
  ModoFatiadorAtivo = false;
}

// "APLICAR FATIAS": the last try and the input bounce stay as the applied
// slicing; no later entry takes them back.
void SairMantendo() {
  SalvarValoresAtuais();
  DefinirPreviewAtivo(false);
  LimparBounceEntradaAtivo();
  ModoFatiadorAtivo = false;
}

void DeclararPresets() {
  for (int k = 1; k <= kNumPresetsFatiador; ++k) {
    char rotulo[4];
    std::snprintf(rotulo, sizeof rotulo, "P%d", k);
    if (BotaoCorpo(kMargem + kPassoPreset * (k - 1), kYPresets, kLarguraPreset, kAlturaPreset,
                   rotulo, 80, 80, 80)) {
      const PresetFatiador& p = PresetsFatiador[k - 1];
      ThresholdDbAtual = p.thresholdDb;
      BlocoMsAtual = p.blocoMs;
      FecharLacunasAtual = p.fecharLacunas;
      RefazerPreview();
    }
  }
}

void DeclararLinhaPiso() {
  if (BotaoCorpo(kMargem, kYPiso, kLarguraPasso, kAlturaLinha, "-", 100, 100, 100)) {
    ThresholdDbAtual = std::max(ThresholdDbAtual - 1.0, kPisoMinimo);
    RefazerPreview();
  }
  char rotulo[64];
  std::snprintf(rotulo, sizeof rotulo, "Piso de Silencio: %.1f dB", ThresholdDbAtual);
  ResultadoSlider s = SliderCorpo(kIdSliderPiso, kYPiso, rotulo, ValorSlider(ThresholdDbAtual),
                                  static_cast<float>(kPisoMinimo), static_cast<float>(kPisoMaximo));
  if (!OverlaySalvarPreset) {
    if (s.mudou) ThresholdDbAtual = s.valor;
    if (s.soltou) RefazerPreview();
  }
  if (BotaoCorpo(kXMais, kYPiso, kLarguraPasso, kAlturaLinha, "+", 100, 100, 100)) {
    ThresholdDbAtual = std::min(ThresholdDbAtual + 1.0, kPisoMaximo);
    RefazerPreview();
  }
}

void DeclararLinhaBloco() {
  if (BotaoCorpo(kMargem, kYBloco, kLarguraPasso, kAlturaLinha, "-", 100, 100, 100)) {
    BlocoMsAtual = PassoBloco(-1);
    RefazerPreview();
  }
  char rotulo[64];
  std::snprintf(rotulo, sizeof rotulo, "Bloco Min.: %d ms", BlocoMsAtual);
  ResultadoSlider s =
      SliderCorpo(kIdSliderBloco, kYBloco, rotulo, static_cast<float>(BlocoMsAtual),
                  static_cast<float>(kBlocoMinimo), static_cast<float>(kBlocoMaximo));
  if (!OverlaySalvarPreset) {
    // The slider gives whole milliseconds from 1 to 500.
    if (s.mudou) BlocoMsAtual = static_cast<int>(s.valor);
    if (s.soltou) RefazerPreview();
  }
  if (BotaoCorpo(kXMais, kYBloco, kLarguraPasso, kAlturaLinha, "+", 100, 100, 100)) {
    BlocoMsAtual = PassoBloco(+1);
    RefazerPreview();
  }
}

void DeclararCorpo() {
  DeclararPresets();
  DeclararLinhaPiso();
  DeclararLinhaBloco();

  char rotulo[64];
  std::snprintf(rotulo, sizeof rotulo, "%s FECHAR LACUNAS", FecharLacunasAtual ? "[X]" : "[ ]");
  if (BotaoCorpo(kMargem, kYLacunas, kLarguraConteudo, kAlturaLinha, rotulo, 70, 70, 75,
                 FecharLacunasAtual)) {
    FecharLacunasAtual = !FecharLacunasAtual;
    RefazerPreview();
  }

  if (BotaoCorpo(kMargem, kYSalvar, kLarguraConteudo, kAlturaLinha, "SALVAR PRESET", 45, 80, 100))
    OverlaySalvarPreset = true;

  if (BotaoCorpo(kMargem, kYSair, kLarguraSair, kAlturaLinha, "VOLTAR", 105, 35, 40))
    SairDesfazendo();
  if (BotaoCorpo(kXAplicar, kYSair, kLarguraSair, kAlturaLinha, "APLICAR FATIAS", 45, 130, 70))
    SairMantendo();
}

void DeclararOverlaySalvar(int largura, int altura) {
  const int topo = (altura - kAlturaCaixa) / 2;
  LICE_FillRect(BufferPainel, 0, 0, largura, altura, kCorEscurecer, kOpacidadeEscurecer,
                LICE_BLIT_MODE_COPY);
  PreencherRetanguloArredondado(BufferPainel, kXCaixa, topo, kLarguraCaixa, kAlturaCaixa, 8,
                                kCorCaixa, 1.0f);
  Botao(BufferPainel, &MousePainel, kXConteudoCaixa, topo + 10, kLarguraConteudoCaixa, 30,
        "Salvar em qual Preset?", 40, 40, 45, nullptr, false, true, nullptr);

  for (int k = 1; k <= kNumPresetsFatiador; ++k) {
    char rotulo[4];
    std::snprintf(rotulo, sizeof rotulo, "P%d", k);
    const int x = kXConteudoCaixa + kPassoSlotX * ((k - 1) % 3);
    const int y = topo + 50 + kPassoSlotY * ((k - 1) / 3);
    if (BotaoOverlay(x, y, kLarguraSlot, kAlturaLinha, rotulo, 80, 80, 80)) {
      GuardarPresetFatiador(PresetsFatiador, k, ThresholdDbAtual, BlocoMsAtual, FecharLacunasAtual,
                            CaminhoPainel);
      OverlaySalvarPreset = false;
    }
  }

  if (BotaoOverlay(kXConteudoCaixa, topo + 150, kLarguraConteudoCaixa, kAlturaLinha, "CANCELAR",
                   105, 35, 40))
    OverlaySalvarPreset = false;
}

}  // namespace

void EntrarModoFatiador() {
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Selecione itens de audio.", "A.SPLIT", 0);
    return;
  }
  if (n > 1) {
    const int resposta = ShowMessageBox(
        "O Auto Fatiador so trabalha com UM item por vez.\n\nDeseja fazer um BOUNCE (juntar os "
        "itens selecionados num so) antes de continuar?",
        "Auto Fatiador", 4);
    if (resposta != 6) return;
    BounceInteligente();
    n = CountSelectedMediaItems(0);
    if (n != 1) {
      ShowMessageBox(
          "Ainda ha mais de um item (itens em faixas diferentes?).\nSelecione apenas um item e "
          "tente de novo.",
          "Auto Fatiador", 0);
      return;
    }
  }

  if (!PresetsCarregados) {
    CarregarPresetsFatiador(PresetsFatiador, &ThresholdDbAtual, &BlocoMsAtual, &FecharLacunasAtual,
                            CaminhoPainel);
    PresetsCarregados = true;
  }
  // A try still marked active was neither applied nor taken back; it goes
  // before the input bounce is laid over it.
  if (ObterPreviewAtivo()) DesfazerPreviewFatiador();
  BounceEntradaFatiador(kMargemBounceEntrada);
  SalvarSelecao();
  if (!Lumora_AutoSplit(FecharLacunasAtual, BlocoMsAtual, ThresholdDbAtual)) return;

  DefinirPreviewAtivo(true);
  ModoFatiadorAtivo = true;
  OverlaySalvarPreset = false;
  PainelTeveFoco = false;
  // A drag cut short by a cancel from outside left its grab behind; the new
  // visit must not take the pointer's position for a slider value.
  SliderAtivo = nullptr;
  if (JanelaPainel) SetForegroundWindow(JanelaPainel);
}

void DesenharModoFatiador(HWND janela, HDC dc) {
  PassePainel passe;
  CalcularCliques(&MousePainel);
  if (!PrepararBufferPainel(janela)) return;
  const int largura = BufferPainel->getWidth();
  const int altura = BufferPainel->getHeight();

  // The screen shows neither tooltips nor the status message.
  DesenharBarraStatus(BufferPainel, XBarraStatus, YBarraStatus, largura - 2 * XBarraStatus,
                      "MODO FATIADOR");
  DeclararCorpo();
  if (OverlaySalvarPreset) DeclararOverlaySalvar(largura, altura);

  if (!passe.JanelaDestruida())
    BitBlt(dc, 0, 0, BufferPainel->getWidth(), BufferPainel->getHeight(), BufferPainel->getDC(), 0,
           0, SRCCOPY);
  MousePainel.esquerdoAnterior = MousePainel.esquerdoPressionado;
  MousePainel.direitoAnterior = MousePainel.direitoPressionado;
}

void CancelarModoFatiador() {
  if (!ModoFatiadorAtivo) return;
  ModoFatiadorAtivo = false;
  OverlaySalvarPreset = false;
  CancelarFatiador();
  EscreverStatus("%s", kMensagemCancelado);
}
