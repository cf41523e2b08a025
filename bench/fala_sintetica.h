// Speech-like audio for the benchmarks, made in pieces of any size: phrases of
// syllables (loud noise under a rounded envelope, with short dips between
// syllables that stay inside the sound) separated by pauses of room noise
// around -60 dB. Deterministic, so every run slices the same recording.
#pragma once

#include <algorithm>
#include <cstdint>

class FalaSintetica {
 public:
  FalaSintetica(int taxa, int canais) : taxa_(taxa), canais_(canais) {}

  // The next `frames` frames, interleaved by channel.
  void Gerar(float* saida, std::int64_t frames) {
    for (std::int64_t f = 0; f < frames; ++f, ++i_) {
      while (i_ >= n_) NovoTrecho();
      double amplitude = 0.001;
      if (silaba_) {
        const double x = static_cast<double>(i_) / static_cast<double>(n_);
        amplitude = pico_ * (0.15 + 0.85 * 4.0 * x * (1.0 - x));
      }
      for (int c = 0; c < canais_; ++c)
        *saida++ = static_cast<float>(amplitude * (2.0 * Uniforme() - 1.0));
    }
  }

 private:
  enum class Trecho { Frase, Silaba, Vale, Pausa };

  std::uint64_t Proximo() {
    estado_ ^= estado_ << 13;
    estado_ ^= estado_ >> 7;
    estado_ ^= estado_ << 17;
    return estado_;
  }
  double Uniforme() { return (Proximo() >> 11) * (1.0 / 9007199254740992.0); }
  double Entre(double a, double b) { return a + (b - a) * Uniforme(); }
  std::int64_t Duracao(double a, double b) { return static_cast<std::int64_t>(Entre(a, b) * taxa_); }

  void NovoTrecho() {
    i_ = 0;
    switch (proximo_) {
      case Trecho::Frase:
        silabas_ = 1 + static_cast<int>(Proximo() % 12);
        [[fallthrough]];
      case Trecho::Silaba:
        pico_ = Entre(0.1, 0.6);
        n_ = Duracao(0.08, 0.35);
        silaba_ = true;
        --silabas_;
        proximo_ = Trecho::Vale;
        break;
      case Trecho::Vale:
        n_ = Duracao(0.005, 0.03);
        silaba_ = false;
        proximo_ = silabas_ > 0 ? Trecho::Silaba : Trecho::Pausa;
        break;
      case Trecho::Pausa:
        n_ = Duracao(0.08, 1.5);
        silaba_ = false;
        proximo_ = Trecho::Frase;
        break;
    }
  }

  int taxa_;
  int canais_;
  std::uint64_t estado_ = 0x9E3779B97F4A7C15ull;
  Trecho proximo_ = Trecho::Frase;
  int silabas_ = 0;
  bool silaba_ = false;
  double pico_ = 0.0;
  std::int64_t i_ = 0;
  std::int64_t n_ = 0;
};
