// The slicer's input bounce: the selected items become new audio with hidden
// handles on both sides, as one undo step that can be found again by name.
#pragma once

#include "core/funcoes_host.h"

// The name of the input bounce's undo step.
inline constexpr char kNomeUndoBounceEntrada[] = "Fatiador Bounce Entrada";

// One selected item that the bounce widens.
struct RegistroBounce {
  MediaItem* item;  // valid only until the host's bounce action has run
  MediaTrack* faixa;
  double posicao;
  double comprimento;
  double extensaoEsquerda;  // seconds of hidden audio added before the item
  double extensaoDireita;   // seconds of hidden audio added after the item
  double novaPosicao;       // the widened item's start
  bool aplicado;            // a new item was matched to the record and narrowed
};

// Widens every selected item by up to `margem` seconds of its hidden source on
// each side, bounces the widened items with the host and narrows the new items
// back to the former position and length. False, with nothing changed, when
// nothing is selected or no selected item has an active take.
bool BounceEntradaFatiador(double margem);

// Takes back the last input bounce through the undo history, only while it is
// still marked active; then forgets it.
void DesfazerBounceEntrada();

// Keeps the last input bounce: a later DesfazerBounceEntrada leaves it alone.
void LimparBounceEntradaAtivo();

// Undoes, at most `maximo` times, the step on top of the undo history while
// its name contains `nome`; returns how many steps were undone.
int DesfazerPassosComNome(const char* nome, int maximo);
