// What the tests of the editing commands share: pictures of the project to
// tell "nothing changed" and "one undo brings it back", the checks of a
// refusal and of a single undo step, and a filtered view of the call record.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "commands/comandos.h"
#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "support/host_fixture.h"

class ComandosTest : public HostTest {
 protected:
  struct Estado {
    std::string projeto;  // what an undo step restores
    std::string tudo;     // that, plus cursor, ranges, view and transport
    std::vector<std::string> passos;
  };

  static std::string Num(double v) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.17g", v);
    return texto;
  }

  // As the call record writes most times.
  static std::string G(double v) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%g", v);
    return texto;
  }

  // Tracks, items and markers by value: handles are left out, since an undo
  // gives every item a new one.
  std::string Projeto() const {
    std::string s;
    for (const hostsim::TrackInfo& t : host.Tracks()) {
      s += "faixa " + std::to_string(t.index) + (t.selected ? " sel" : "") + " arm " +
           Num(t.recArm) + " alt " + Num(t.heightOverride) + " cor " + std::to_string(t.color) +
           "\n";
      for (const hostsim::ItemInfo& i : host.Items(t.index)) {
        s += "  item " + Num(i.position) + " +" + Num(i.length) + (i.mute ? " mute" : "") +
             (i.selected ? " sel" : "") + " cor " + std::to_string(i.color) + " fades " +
             Num(i.fadeInAuto) + "/" + Num(i.fadeOutAuto) + " dir " + Num(i.fadeInDir) + "/" +
             Num(i.fadeOutDir) + "\n";
      }
    }
    for (const hostsim::MarkerInfo& m : host.Markers()) {
      s += std::string(m.isRegion ? "regiao " : "marcador ") + std::to_string(m.number) + " " +
           Num(m.position) + ".." + Num(m.end) + " \"" + m.name + "\" cor " +
           std::to_string(m.color) + "\n";
    }
    return s;
  }

  std::string Tudo() const {
    return Projeto() + "cursor " + Num(host.Cursor()) + " tempo " +
           Num(host.TimeSelection().start) + ".." + Num(host.TimeSelection().end) + " loop " +
           Num(host.Loop().start) + ".." + Num(host.Loop().end) + " vista " +
           Num(host.View().start) + ".." + Num(host.View().end) + " play " +
           std::to_string(host.PlayState()) + "\n";
  }

  Estado Guardar() const { return {Projeto(), Tudo(), host.UndoSteps()}; }

  // The command refused with exactly this message box, changed nothing and
  // left no undo step.
  void EsperarRecusa(const Estado& antes, const std::string& texto, const std::string& legenda) {
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, texto);
    EXPECT_EQ(host.MessageBoxes()[0].caption, legenda);
    EXPECT_EQ(host.MessageBoxes()[0].type, 0);
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_EQ(host.UndoSteps(), antes.passos);
  }

  // Nothing changed and no undo step, without a word either.
  void EsperarNada(const Estado& antes) {
    EXPECT_TRUE(host.MessageBoxes().empty());
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_EQ(host.UndoSteps(), antes.passos);
  }

  // Exactly one new undo step under this name, and undoing it restores the
  // project as it was.
  void EsperarPassoUnico(const Estado& antes, const std::string& nome) {
    std::vector<std::string> passos = antes.passos;
    passos.push_back(nome);
    ASSERT_EQ(host.UndoSteps(), passos);
    ASSERT_EQ(Undo_DoUndo2(0), 1);
    EXPECT_EQ(Projeto(), antes.projeto);
  }

  // The calls to the named host functions, in order, as "name detail".
  std::vector<std::string> Chamadas(std::initializer_list<const char*> nomes) const {
    std::set<std::string> quais(nomes.begin(), nomes.end());
    std::vector<std::string> r;
    for (const hostsim::CallRecord& c : host.CallLog()) {
      if (quais.count(c.name) == 0) continue;
      r.push_back(c.detail.empty() ? c.name : c.name + " " + c.detail);
    }
    return r;
  }

  std::vector<double> Posicoes(int faixa) const {
    std::vector<double> r;
    for (const hostsim::ItemInfo& i : host.Items(faixa)) r.push_back(i.position);
    return r;
  }

  std::vector<bool> Selecionados(int faixa) const {
    std::vector<bool> r;
    for (const hostsim::ItemInfo& i : host.Items(faixa)) r.push_back(i.selected);
    return r;
  }
};

// Swaps one slot of the host function table for the length of a scope, to
// play a host that answers differently from the simulated one.
template <typename F>
class TrocaSlot {
 public:
  TrocaSlot(F*& slot, F* substituto) : slot_(slot), original_(slot) { slot_ = substituto; }
  ~TrocaSlot() { slot_ = original_; }
  TrocaSlot(const TrocaSlot&) = delete;
  TrocaSlot& operator=(const TrocaSlot&) = delete;
  F* original() const { return original_; }

 private:
  F*& slot_;
  F* original_;
};
