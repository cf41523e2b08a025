// The slicer's six presets and its last-used values, kept in
// "presets_fatiador.ini" in the host's resource folder.
#pragma once

#include <string>

struct PresetFatiador {
  double thresholdDb;
  int blocoMs;
  bool fecharLacunas;
  bool definido;  // the slot holds a preset and is written to the file
};

constexpr int kNumPresetsFatiador = 6;

extern const PresetFatiador PresetsFatiadorPadrao[kNumPresetsFatiador];

// Fills the six slots with the built-in presets, then with the file's valid
// lines; the three current values change only on a valid "LAST_USED=" line.
void CarregarPresetsFatiador(PresetFatiador presets[kNumPresetsFatiador], double* thresholdDb,
                             int* blocoMs, bool* fecharLacunas, const std::string& pastaRecursos);

// The path the presets are written to.
std::string CaminhoPresetsFatiador(const std::string& pastaRecursos);

// Writes the current values and every defined slot; a file that cannot be
// opened is passed over in silence.
void SalvarPresetsFatiador(const PresetFatiador presets[kNumPresetsFatiador], double thresholdDb,
                           int blocoMs, bool fecharLacunas, const std::string& pastaRecursos);

// Stores the values in slot `numero` (1 to 6) and saves; other numbers do nothing.
void GuardarPresetFatiador(PresetFatiador presets[kNumPresetsFatiador], int numero,
                           double thresholdDb, int blocoMs, bool fecharLacunas,
                           const std::string& pastaRecursos);
