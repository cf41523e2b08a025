// A host fixture for the input bounce and the preview: mono sources whose
// samples the test keeps, a stand-in for the host's bounce action 40362 that
// renders the selected items into new ones (with options the simulated host's
// own glue does not have), and a reader of the audio an item
// plays. The slicer's module state is put back to its load values before
// every test.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "slicer/bounce_entrada.h"
#include "slicer/preview.h"
#include "support/host_fixture.h"

// How the stand-in for the host's bounce places its new items.
struct OpcoesCola {
  double deslocamento = 0.0;  // the new items start this far from the old ones
  int faixaDestino = -1;      // the new items go to this track, or stay on theirs
  bool ordemInversa = false;  // the new items are made from the last selected to the first
};

class HostComColaTest : public HostTest {
 protected:
  static constexpr int kAcaoBounce = 40362;
  static constexpr int kTaxaRampa = 1000;

  void SetUp() override {
    HostTest::SetUp();
    LimparBounceEntradaAtivo();
    DefinirPreviewAtivo(false);
    SalvarSelecao();  // nothing is selected yet: forgets an earlier test's items
    host.ClearCalls();
  }

  PCM_source* Fonte(int taxa, std::vector<float> amostras) {
    PCM_source* fonte = host.MakeSource(taxa, 1, amostras);
    fontes_[fonte] = {taxa, std::move(amostras)};
    return fonte;
  }

  PCM_source* Fonte(int taxa, double segundos, const std::function<float(double t)>& sinal) {
    std::vector<float> amostras(static_cast<std::size_t>(std::llround(segundos * taxa)));
    for (std::size_t f = 0; f < amostras.size(); ++f)
      amostras[f] = sinal(static_cast<double>(f) / taxa);
    return Fonte(taxa, std::move(amostras));
  }

  // Every frame a value of its own, so any shift of the audio shows.
  PCM_source* Rampa(double segundos) {
    std::vector<float> amostras(static_cast<std::size_t>(std::llround(segundos * kTaxaRampa)));
    for (std::size_t f = 0; f < amostras.size(); ++f)
      amostras[f] = static_cast<float>(f + 1) / 1024.0f;
    return Fonte(kTaxaRampa, std::move(amostras));
  }

  // As the host's bounce does: every selected item is replaced by a new,
  // selected item holding the audio it played, at rate 1.0 from offset 0,
  // within one undo step of the host's.
  void InstalarCola(OpcoesCola opcoes = {}) {
    host.OnCommand(kAcaoBounce, [this, opcoes](hostsim::Host& h) {
      refreshDuranteCola = h.UIRefreshCount();
      profundidadeUndoDuranteCola = h.UndoDepth();
      h.UndoStep("Glue items", [&] {
        std::vector<hostsim::ItemInfo> selecionados = h.SelectedItems();
        if (opcoes.ordemInversa) std::reverse(selecionados.begin(), selecionados.end());
        for (const hostsim::ItemInfo& info : selecionados) Colar(info, opcoes);
      });
    });
  }

  // The audio the item plays, read through a take accessor at `taxa`.
  std::vector<double> AudioTocado(MediaItem* item, int taxa) {
    const hostsim::ItemInfo info = host.ItemOf(item);
    std::vector<double> amostras(static_cast<std::size_t>(std::llround(info.length * taxa)));
    AudioAccessor* acessor = CreateTakeAudioAccessor(GetActiveTake(item));
    if (!acessor) return {};
    GetAudioAccessorSamples(acessor, taxa, 1, GetAudioAccessorStartTime(acessor),
                            static_cast<int>(amostras.size()), amostras.data());
    DestroyAudioAccessor(acessor);
    return amostras;
  }

  // An undo step of that name, changing nothing, as another action leaves one.
  void FazerPasso(const std::string& nome) {
    host.UndoStep(nome, [] {});
  }

  int refreshDuranteCola = -1;
  int profundidadeUndoDuranteCola = -1;
  std::vector<MediaItem*> colados;  // the new items, in the order they were made

 private:
  struct FonteGuardada {
    int taxa;
    std::vector<float> amostras;
  };

  void Colar(const hostsim::ItemInfo& info, const OpcoesCola& opcoes) {
    const hostsim::TakeInfo* take = info.Active();
    auto guardada = take ? fontes_.find(take->source) : fontes_.end();
    const int taxa = guardada != fontes_.end() ? guardada->second.taxa : kTaxaRampa;
    std::vector<float> amostras(static_cast<std::size_t>(std::llround(info.length * taxa)), 0.0f);
    if (guardada != fontes_.end()) {
      const std::vector<float>& origem = guardada->second.amostras;
      for (std::size_t f = 0; f < amostras.size(); ++f) {
        const double t = take->startOffset + static_cast<double>(f) / taxa * take->playrate;
        const double quadro = std::floor(t * taxa + 1e-6);
        if (quadro >= 0.0 && quadro < static_cast<double>(origem.size()))
          amostras[f] = origem[static_cast<std::size_t>(quadro)];
      }
    }
    host.DeleteItem(info.handle);
    const int faixa = opcoes.faixaDestino >= 0 ? opcoes.faixaDestino : info.trackIndex;
    hostsim::ItemRef novo =
        host.Track(faixa).Item(info.position + opcoes.deslocamento, info.length);
    novo.Source(Fonte(taxa, std::move(amostras))).Selected();
    colados.push_back(novo.handle());
  }

  std::map<PCM_source*, FonteGuardada> fontes_;
};
