// The slicer's preview: every try is a real run of the slicer on the
// remembered selection, taken back through the undo history by its name
// before the next one.
#pragma once

#include "core/funcoes_host.h"

// One remembered item of the saved selection. Items are found again by this
// geometry, since an undo or a host action replaces the item objects.
struct ItemSelecaoSalvo {
  MediaTrack* faixa;
  double posicao;
  double comprimento;
};

// Remembers the selected items, replacing what was remembered before.
void SalvarSelecao();

// Selects exactly the remembered items that can still be found: every other
// item is deselected. Does not redraw the arrange view.
void RestaurarSelecao();

// Whether a try of the slicer screen is expected on top of the undo history.
bool ObterPreviewAtivo();
void DefinirPreviewAtivo(bool ativo);

// Takes back every consecutive try on top of the undo history (at most 64),
// whatever the flag says; the flag is cleared.
void DesfazerPreviewFatiador();

// Takes back the last try, selects the remembered items again and, when any
// was found, slices them with these values as a new try.
void AtualizarPreviewFatiador(bool fecharLacunas, int blocoMs, double thresholdDb);

// Takes back the tries and the input bounce and selects the remembered items.
void CancelarFatiador();
