// The slicer screen: the panel's second page, where the automatic slicer is
// tuned on one item while every change is tried on the project itself.
#pragma once

#include "panel/estado_painel.h"
#include "slicer/presets.h"

// --- The slicer's current values and the six preset slots ----------------------
// They live in memory while the module is loaded and reach the presets file
// only through "VOLTAR", "APLICAR FATIAS" and the storing of a preset.

extern double ThresholdDbAtual;  // dB; -37.0 at load
extern int BlocoMsAtual;         // ms; 55 at load
extern bool FecharLacunasAtual;  // true at load
// P1 to P6; all zero (not defined) until the first entry reads the file.
extern PresetFatiador PresetsFatiador[kNumPresetsFatiador];
// The presets file has been read, at most once per loading of the module.
extern bool PresetsCarregados;
// The "Salvar em qual Preset?" overlay is open.
extern bool OverlaySalvarPreset;
// Id of the slider being dragged ("db" or "ms"), null when none.
extern const char* SliderAtivo;

// --- Operations -------------------------------------------------------------------

// The "AUTO FATIADOR" button: makes sure exactly one item is selected (offering
// to bounce several into one), gives it handles, remembers the selection,
// runs the first try and switches to the slicer screen from the next pass.
void EntrarModoFatiador();

// One paint-and-click pass of the slicer screen, in place of the main page's.
void DesenharModoFatiador(HWND janela, HDC dc);

// Leaves slicer mode because of activity outside the panel, taking the tries
// and the input bounce back without writing the presets file; does nothing
// when slicer mode is off.
void CancelarModoFatiador();
