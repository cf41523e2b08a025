// The editing commands behind the panel's buttons and menus. Each one works on
// the host's current project through the host function table and, where it
// changes the project by itself, leaves one named undo step.
#pragma once

#include <vector>

#include "core/funcoes_host.h"

// --- Transport, recording and view (transporte.cpp) ---------------------------

// The one routine through which the panel runs a host action by its number.
void ExecutarAcao(int id);
// Run at every opening of the panel, also when it is only raised.
void PrepararAmbienteGravacao();
bool EstaGravando();
bool GravacaoAtiva();
bool TocandoSemGravar();
void PararTudo();
void DesarmarTodasFaixas();
void ArmarFaixasSelecionadas();
void ExecutarGravacao();
void AbrirDiretorio();
// The track of the first selected item, else the first selected track, else null.
MediaTrack* FaixaAlvo();
void PrevItemStart();
void NextItemEnd();
void VerSelecao();
void ZoomAllFaixas(bool esticar);

// --- Regions (regioes.cpp) ----------------------------------------------------

// n counts regions by start, from 1.
void PlayRegiao(int n);
void CriarOuRenomearRegiao();
void SelTempoERegiao();
void DeletarRegiaoSobCursor();
void LimparRegioes();

// --- Ripple delete, trims and split (ripple.cpp) -------------------------------

void ExcluirRipple();
void TrimEsquerda();
void TrimDireita();
void CortarE();
void CortarD();
void SplitNoCursor();

// --- Selection, mute and colour (selecao.cpp) ---------------------------------

void MuteClip();
// True exactly when the next MuteClip unmutes.
bool ItensSelecionadosMutados();
void SelecaoFluxo();
void SelTempoItens();
void SelecionarTodosProjeto();
void SelecionarTodosFaixa();
void SelecionarPorCursor(bool depois, bool soFaixasSelecionadas, const char* nomeUndo);
void SelecionarAntesCursor();
void SelecionarDepoisCursor();
void SelecionarAntesCursorFaixa();
void SelecionarDepoisCursorFaixa();
void AplicarCorItens(int vermelho, int verde, int azul);
void AplicarCorFaixas(int vermelho, int verde, int azul);
void LimparCorItens();
void LimparCorFaixas();

// --- Gap closing (lacunas.cpp) ------------------------------------------------

void FechaLacuna();
void FechaLacunaSubsequente();
void JuntaClipCrossfade();

// --- Item and track moves, nudges and glue (movimentos.cpp) --------------------

void MvClipCima();
void MvClipBaixo();
void MvPistaCima();
void MvPistaBaixo();
void PassoClipEsq();
void PassoClipDir();
void ColarClips(bool esquerda);
void ColaClipEsq();
void ColaClipDir();

// --- Bounce, glue and render (bounce.cpp) --------------------------------------

// Both work on the item selection as the host's glue actions left it.
void DesativarFxFaixasDosItens();
void AtivarUltimaTake();
// Returns only after the host actions it runs have finished.
void BounceInteligente();
void StereoRender();
void MonoRender();
void VolEnvelope();
void RenderProjeto();

// --- Render to desktop (render_desktop.cpp) ------------------------------------

// The fixed body of the temporary render script, every line ended by a line feed.
extern const char* const CorpoScriptRender;
void RenderPreLeigo();

// --- Shared by the command groups (auxiliares.cpp) -----------------------------

// Strict less-than on positions that stays a strict weak order when the host
// reports a position that is not a number: those sort after every number.
bool PosicaoAntes(double a, double b);
// Sorts by "D_POSITION", asked of the host anew at every comparison; unstable.
void OrdenarItensPorPosicao(std::vector<MediaItem*>& itens);
// The earliest start and the latest end over the first n selected items; the
// start begins at 1e18 and the end at 0.0, each moved only by a strictly
// better value.
void ExtensaoItensSelecionados(int n, double& inicio, double& fim);
// The same over items 0 to n - 1 as `obter` hands them out (GetSelectedMediaItem,
// GetMediaItem).
void ExtensaoItens(int n, MediaItem* (*obter)(ReaProject*, int), double& inicio, double& fim);
