#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

struct IntervaloRegiao {
  double inicio;
  double fim;
};

constexpr int kAcaoTocar = 1007;
constexpr int kAcaoDesselecionarFaixas = 40297;
constexpr int kAcaoLimparSelecaoTempo = 40020;
constexpr int kRespostaSim = 6;
constexpr int kLimparNome = 1;  // SetProjectMarker4's flags&1

const char kSemSelecao[] = "Nenhum item selecionado e nenhuma selecao de tempo ativa.";
// A line feed between fields, so that a name holding commas is offered and
// comes back whole.
const char kTituloNome[] = "Nome da regiao:,extrawidth=220,separator=\n";
constexpr int kTamanhoNome = 512;

// The host's numbering and its list order are its own; only start order is ours.
std::vector<IntervaloRegiao> RegioesPorInicio() {
  int marcadores = 0;
  int regioes = 0;
  int total = CountProjectMarkers(0, &marcadores, &regioes);
  std::vector<IntervaloRegiao> lista;
  for (int i = 0; i < total; ++i) {
    bool eRegiao = false;
    double inicio = 0.0;
    double fim = 0.0;
    if (EnumProjectMarkers(i, &eRegiao, &inicio, &fim, nullptr, nullptr) == 0) break;
    if (eRegiao) lista.push_back({inicio, fim});
  }
  std::sort(lista.begin(), lista.end(), [](const IntervaloRegiao& a, const IntervaloRegiao& b) {
    return PosicaoAntes(a.inicio, b.inicio);
  });
  return lista;
}

// Time selection (not the loop range); there is one only when it has length.
bool LerSelecaoTempo(double& inicio, double& fim) {
  inicio = 0.0;
  fim = 0.0;
  GetSet_LoopTimeRange(false, false, &inicio, &fim, false);
  return fim > inicio;
}

void FinalizarCriacaoRegiao() {
  SelectAllMediaItems(0, false);
  ExecutarAcao(kAcaoDesselecionarFaixas);
  ExecutarAcao(kAcaoLimparSelecaoTempo);
  UpdateArrange();
}

bool PedirNome(const char* titulo, char (&nome)[kTamanhoNome]) {
  return GetUserInputs(titulo, 1, kTituloNome, nome, kTamanhoNome);
}

}  // namespace

void PlayRegiao(int n) {
  std::vector<IntervaloRegiao> regioes = RegioesPorInicio();
  if (regioes.empty()) {
    ShowMessageBox("Nenhuma regiao encontrada no projeto.", "Lumora", 0);
    return;
  }
  int quantas = static_cast<int>(regioes.size());
  // A place below 1 names no region just as one beyond the last does.
  if (n < 1 || n > quantas) {
    char texto[160];
    std::snprintf(texto, sizeof texto, "Regiao %d nao existe. O projeto tem %d regiao(oes).", n,
                  quantas);
    ShowMessageBox(texto, "Lumora", 0);
    return;
  }
  IntervaloRegiao regiao = regioes[n - 1];
  GetSet_LoopTimeRange(true, true, &regiao.inicio, &regiao.fim, false);
  SetEditCurPos(regiao.inicio, false, false);
  ExecutarAcao(kAcaoTocar);
}

void SelTempoERegiao() {
  Undo_BeginBlock2(0);
  double inicio = 0.0;
  double fim = 0.0;
  if (LerSelecaoTempo(inicio, fim)) {
    AddProjectMarker2(0, true, inicio, fim, "", -1, 0);
    FinalizarCriacaoRegiao();
    Undo_EndBlock2(0, "Criar Regiao (Loop)", -1);
    return;
  }
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox(kSemSelecao, "Lumora", 0);
    Undo_EndBlock2(0, "Criar Regiao", -1);
    return;
  }
  ExtensaoItensSelecionados(n, inicio, fim);
  AddProjectMarker2(0, true, inicio, fim, "", -1, 0);
  FinalizarCriacaoRegiao();
  Undo_EndBlock2(0, "Criar Regiao (Itens)", -1);
}

void CriarOuRenomearRegiao() {
  double cursor = GetCursorPosition();
  int indiceRegiao = -1;
  GetLastMarkerAndCurRegion(0, cursor, nullptr, &indiceRegiao);
  if (indiceRegiao >= 0) {
    bool eRegiao = false;
    double inicio = 0.0;
    double fim = 0.0;
    const char* nomeAtual = nullptr;
    int numero = 0;
    int cor = 0;
    if (EnumProjectMarkers3(0, indiceRegiao, &eRegiao, &inicio, &fim, &nomeAtual, &numero, &cor) !=
            0 &&
        eRegiao) {
      // The host's name may be missing or longer than the dialog's field.
      char nome[kTamanhoNome];
      std::snprintf(nome, sizeof nome, "%s", nomeAtual != nullptr ? nomeAtual : "");
      if (PedirNome("Renomear Regiao", nome)) {
        Undo_BeginBlock2(0);
        // SetProjectMarker3 "can't clear a marker's name (an empty string will
        // leave the name unchanged), see SetProjectMarker4" (ReaScript API
        // help): an emptied field goes through SetProjectMarker4's "flags&1 to
        // clear name", as SWS's own marker renames do.
        if (nome[0] == '\0') {
          SetProjectMarker4(0, numero, true, inicio, fim, "", cor, kLimparNome);
        } else {
          SetProjectMarker3(0, numero, true, inicio, fim, nome, cor);
        }
        UpdateArrange();
        Undo_EndBlock2(0, "Renomear Regiao", -1);
      }
      return;
    }
  }

  double inicio = 0.0;
  double fim = 0.0;
  const char* nomeUndo = "Criar Regiao";
  if (!LerSelecaoTempo(inicio, fim)) {
    int n = CountSelectedMediaItems(0);
    if (n == 0) {
      ShowMessageBox(kSemSelecao, "Lumora", 0);
      return;
    }
    ExtensaoItensSelecionados(n, inicio, fim);
    nomeUndo = "Criar Regiao (Itens)";
  }
  char nome[kTamanhoNome] = {};
  if (!PedirNome("Nova Regiao", nome)) return;
  Undo_BeginBlock2(0);
  AddProjectMarker2(0, true, inicio, fim, nome, -1, 0);
  FinalizarCriacaoRegiao();
  Undo_EndBlock2(0, nomeUndo, -1);
}

void DeletarRegiaoSobCursor() {
  Undo_BeginBlock2(0);
  double referencia = GetCursorPosition();
  if (CountSelectedMediaItems(0) > 0) {
    referencia = GetMediaItemInfo_Value(GetSelectedMediaItem(0, 0), "D_POSITION");
  }
  int marcadores = 0;
  int regioes = 0;
  CountProjectMarkers(0, &marcadores, &regioes);
  bool apagou = false;
  // From the end, so that of nested regions the last one listed goes.
  for (int i = marcadores + regioes - 1; i >= 0; --i) {
    bool eRegiao = false;
    double inicio = 0.0;
    double fim = 0.0;
    int numero = 0;
    EnumProjectMarkers3(0, i, &eRegiao, &inicio, &fim, nullptr, &numero, nullptr);
    if (eRegiao && inicio <= referencia && referencia <= fim) {
      DeleteProjectMarker(0, numero, true);
      apagou = true;
      break;
    }
  }
  if (apagou) UpdateArrange();
  Undo_EndBlock2(0, "Deletar regiao sob cursor ou item", -1);
}

void LimparRegioes() {
  if (ShowMessageBox("Tem certeza que deseja apagar TODAS as regioes?", "Atencao", 4) !=
      kRespostaSim) {
    return;
  }
  Undo_BeginBlock2(0);
  // Each deletion moves the later entries down, so the same index is read
  // again after it. A host that keeps a region it was asked to delete would
  // hold the walk on that index forever: a refused deletion moves on, and
  // no more deletions are asked than there were entries to begin with.
  int marcadores = 0;
  int regioes = 0;
  const int limitePedidos = CountProjectMarkers(0, &marcadores, &regioes);
  int pedidos = 0;
  int i = 0;
  for (;;) {
    bool eRegiao = false;
    double inicio = 0.0;
    double fim = 0.0;
    int numero = 0;
    if (EnumProjectMarkers3(0, i, &eRegiao, &inicio, &fim, nullptr, &numero, nullptr) == 0) break;
    if (eRegiao && pedidos < limitePedidos) {
      ++pedidos;
      if (DeleteProjectMarker(0, numero, true)) continue;
    }
    ++i;
  }
  UpdateArrange();
  Undo_EndBlock2(0, "Limpar Todas as Regioes", -1);
}
