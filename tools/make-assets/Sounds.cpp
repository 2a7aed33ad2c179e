/*
 * Builds each sound effect from a few primitives (sine sweeps, seeded noise, a one-pole low-pass,
 * exponential decay, raised-cosine edges and mixing at an offset), then scales the result to a
 * fixed peak. Each builder returns a fresh TSignal. SoundDefs pairs every builder with its file
 * name. SaveWav writes any signal as 16-bit mono PCM behind a 44-byte RIFF header. Every noise
 * source has its own fixed seed, so each run gives the same samples.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "ArtCommon.h"

namespace kometora::art {

namespace {

// Truncates rather than rounds: 0.004 s gives 176.4, so 176 samples.
std::size_t Samples(double ASeconds) { return std::size_t(ASeconds * SampleRate); }

// A sine whose frequency glides exponentially from AF0 to AF1 (Hz).
TSignal Sweep(double ASeconds, double AF0, double AF1) {
  TSignal S(Samples(ASeconds));
  double Phase = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const double T = double(i) / double(S.size());
    // The phase adds up the instantaneous frequency AF0·(AF1/AF0)^T, so the pitch falls or rises
    // smoothly instead of jumping. For example, a 1100 to 280 Hz sweep is near 555 Hz halfway.
    // Equal AF0 and AF1 give a steady tone. AF0 must not be zero.
    Phase += 2 * Pi * AF0 * std::pow(AF1 / AF0, T) / SampleRate;
    S[i] = std::sin(Phase);
  }
  return S;
}

TSignal Noise(double ASeconds, std::uint64_t ASeed) {
  TRandom R(ASeed);
  TSignal S(Samples(ASeconds));
  for (double& X : S) X = R.Signed();
  return S;
}

// One-pole low-pass with its cut-off in Hz.
void LowPass(TSignal& S, double ACutoff) {
  // For a 1000 Hz cut-off, A is about 0.867, so each output is 0.133 of the input plus 0.867 of
  // the previous output. The filter starts from silence.
  const double A = std::exp(-2 * Pi * ACutoff / SampleRate);
  double Y = 0;
  for (double& X : S) X = Y = (1 - A) * X + A * Y;
}

// The same filter for a loop: run twice around it, so that the state at
// the seam matches and the loop joins without a step.
void LoopLowPass(TSignal& S, double ACutoff) {
  const double A = std::exp(-2 * Pi * ACutoff / SampleRate);
  // The input is copied because the first lap overwrites S. The second lap reads the original
  // samples again, starting from the state the first lap ended in.
  const TSignal In = S;
  double Y = 0;
  for (int Lap = 0; Lap < 2; ++Lap)
    for (std::size_t i = 0; i < S.size(); ++i) S[i] = Y = (1 - A) * In[i] + A * Y;
}

// Multiplies by exp(-t / ATau), t in seconds.
void Decay(TSignal& S, double ATau) {
  // With ATau 0.1 the amplitude is 1/e, about 0.37, after 0.1 s.
  for (std::size_t i = 0; i < S.size(); ++i)
    S[i] *= std::exp(-double(i) / SampleRate / ATau);
}

// Raised-cosine fade in and out, so no sound starts or stops with a click.
void Edges(TSignal& S, double AIn, double AOut) {
  // Both lengths are clamped to the signal, so a fade longer than the sound cannot index past it.
  // If the fades overlap, both gains multiply. The first and last samples always become zero.
  const std::size_t In = std::min(Samples(AIn), S.size());
  const std::size_t Out = std::min(Samples(AOut), S.size());
  for (std::size_t i = 0; i < In; ++i)
    S[i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(In));
  for (std::size_t i = 0; i < Out; ++i)
    S[S.size() - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(Out));
}

void Add(TSignal& S, const TSignal& AOther, double AGain, double AAt = 0) {
  // AAt is in seconds. Samples of AOther that reach past the end of S are dropped; S never grows.
  const std::size_t Off = Samples(AAt);
  for (std::size_t i = 0; i < AOther.size() && Off + i < S.size(); ++i)
    S[Off + i] += AGain * AOther[i];
}

TSignal Normalized(TSignal S, double APeak) {
  // The tiny floor keeps a silent signal from dividing by zero; it stays silent.
  double Max = 1e-9;
  for (double X : S) Max = std::max(Max, std::fabs(X));
  for (double& X : S) X *= APeak / Max;
  return S;
}

TSignal Explosion() {
  TSignal S = Noise(1.3, 1);
  // Four passes at the same cut-off give a steeper roll-off than one.
  for (int Pole = 0; Pole < 4; ++Pole) LowPass(S, 1000);
  Decay(S, 0.35);
  TSignal Thump = Sweep(1.3, 70, 28);
  Decay(Thump, 0.25);
  Add(S, Thump, 0.12);
  Edges(S, 0.004, 0.25);
  return Normalized(S, 0.8);
}

TSignal BubblePop() {
  TSignal S = Sweep(0.3, 1100, 280);
  Decay(S, 0.07);
  Edges(S, 0.003, 0.08);
  return Normalized(S, 0.6);
}

// A bright rising chime.
TSignal Pill() {
  TSignal S(Samples(0.7));
  // Each note starts 0.08 s later and is 0.08 s shorter, so all three end at 0.7 s. The third
  // note, for example, runs from 0.16 s for 0.54 s. The added sweep at twice the pitch is a quiet
  // overtone.
  const double Notes[] = {659.3, 880.0, 1318.5};
  for (int k = 0; k < 3; ++k) {
    TSignal Tone = Sweep(0.7 - 0.08 * k, Notes[k], Notes[k]);
    Add(Tone, Sweep(0.7 - 0.08 * k, 2 * Notes[k], 2 * Notes[k]), 0.25);
    Decay(Tone, 0.18);
    Edges(Tone, 0.005, 0.05);
    Add(S, Tone, 1, 0.08 * k);
  }
  Edges(S, 0.002, 0.1);
  return Normalized(S, 0.55);
}

// A low menacing buzz with a slow wobble.
TSignal Enemy1() {
  TSignal S(Samples(0.7));
  for (std::size_t i = 0; i < S.size(); ++i) {
    const double T = double(i) / SampleRate;
    // The pitch wobbles ±6 Hz around 98 Hz seven times a second. Harmonics 1 to 6 fall off as 1/h.
    const double F = 98 + 6 * std::sin(2 * Pi * 7 * T);
    double V = 0;
    for (int h = 1; h <= 6; ++h) V += std::sin(2 * Pi * F * h * T) / h;
    S[i] = V;
  }
  LowPass(S, 1500);
  Edges(S, 0.04, 0.25);
  return Normalized(S, 0.5);
}

// A falling two-tone call.
TSignal Enemy2() {
  TSignal S(Samples(0.7));
  TSignal A = Sweep(0.32, 523, 494), B = Sweep(0.36, 392, 370);
  Edges(A, 0.02, 0.05);
  Edges(B, 0.02, 0.12);
  Add(S, A, 1);
  // B starts where A ends and runs to 0.68 s, inside the 0.7 s buffer.
  Add(S, B, 1, 0.32);
  Edges(S, 0.005, 0.05);
  return Normalized(S, 0.45);
}

TSignal Impact() {
  TSignal S = Sweep(0.45, 110, 40);
  Decay(S, 0.1);
  TSignal Hit = Noise(0.45, 2);
  LowPass(Hit, 600);
  Decay(Hit, 0.04);
  Add(S, Hit, 1.5);
  Edges(S, 0.003, 0.12);
  return Normalized(S, 0.75);
}

// A whoosh that swells and passes, with a falling engine tone.
TSignal Oncoming() {
  TSignal S = Noise(1.2, 3);
  LowPass(S, 1200);
  for (std::size_t i = 0; i < S.size(); ++i) {
    const double T = double(i) / double(S.size());
    // The sin² envelope is zero at both ends and peaks in the middle, giving the swell and pass.
    S[i] *= std::sin(Pi * T) * std::sin(Pi * T);
  }
  TSignal Tone = Sweep(1.2, 330, 210);
  for (std::size_t i = 0; i < Tone.size(); ++i)
    Tone[i] *= std::sin(Pi * double(i) / double(Tone.size()));
  Add(S, Tone, 0.08);
  Edges(S, 0.02, 0.1);
  return Normalized(S, 0.6);
}

// Sparkling high bells.
TSignal Crystal() {
  TSignal S(Samples(1.0));
  const double Notes[] = {1568.0, 2093.0, 2637.0, 3136.0};
  for (int k = 0; k < 4; ++k) {
    TSignal Tone = Sweep(1.0 - 0.1 * k, Notes[k], Notes[k]);
    Decay(Tone, 0.25);
    Edges(Tone, 0.004, 0.1);
    Add(S, Tone, 1, 0.1 * k);
  }
  Edges(S, 0.002, 0.1);
  return Normalized(S, 0.45);
}

// A big rising-then-falling blast for the emergency weapon.
TSignal Blast() {
  TSignal S = Noise(1.4, 4);
  LowPass(S, 2500);
  Decay(S, 0.4);
  TSignal Sw = Sweep(1.4, 900, 70);
  Decay(Sw, 0.45);
  Add(S, Sw, 0.5);
  Edges(S, 0.004, 0.3);
  return Normalized(S, 0.8);
}

TSignal Shot() {
  TSignal S = Sweep(0.22, 1500, 420);
  Decay(S, 0.08);
  Edges(S, 0.003, 0.05);
  return Normalized(S, 0.45);
}

// An electric crackle: noise chopped by a fast buzz.
TSignal Zap() {
  TSignal S = Noise(0.5, 5);
  for (std::size_t i = 0; i < S.size(); ++i) {
    const double T = double(i) / SampleRate;
    S[i] *= 0.55 + 0.45 * std::sin(2 * Pi * 60 * T);
  }
  LowPass(S, 4000);
  Add(S, Sweep(0.5, 2000, 600), 0.15);
  Decay(S, 0.15);
  Edges(S, 0.003, 0.1);
  return Normalized(S, 0.55);
}

// A calm hum exactly 2 s long: every partial and the rumble complete whole
// cycles in it, so the loop has no seam.
TSignal Motor() {
  // 2 s is 88200 samples. The 55, 110 and 165 Hz partials and the 2 Hz swell make 110, 220, 330
  // and 4 whole cycles in that time. The noise wraps because LoopLowPass carries the filter state
  // across the seam. The rumble is normalised before mixing so that its 0.35 share is set against
  // a known peak.
  const std::size_t N = Samples(2.0);
  TSignal Rumble = Noise(2.0, 6);
  for (int Pole = 0; Pole < 4; ++Pole) LoopLowPass(Rumble, 160);
  Rumble = Normalized(Rumble, 1.0);
  TSignal S(N);
  for (std::size_t i = 0; i < N; ++i) {
    const double T = double(i) / SampleRate;
    const double Swell = 1 + 0.12 * std::sin(2 * Pi * 2 * T);
    S[i] = Swell * (std::sin(2 * Pi * 55 * T) + 0.5 * std::sin(2 * Pi * 110 * T) +
                    0.25 * std::sin(2 * Pi * 165 * T)) +
           0.35 * Rumble[i];
  }
  return Normalized(S, 0.4);
}

}  // namespace

const std::vector<TSoundDef>& SoundDefs() {
  // This is built once, on the first call, and shared afterwards; the order decides which file is
  // written first.
  static const std::vector<TSoundDef> Defs = {
      {"Explosion", Explosion},   {"BlasePlatzt", BubblePop},
      {"Energiepille", Pill},     {"Feind1", Enemy1},
      {"Feind2", Enemy2},         {"Aufprall", Impact},
      {"Gegenverkehr", Oncoming}, {"Kristall", Crystal},
      {"Notfallwaffe", Blast},    {"Schuss", Shot},
      {"Energieblitz", Zap},      {"Motor", Motor}};
  return Defs;
}

namespace {

void Put16(std::ofstream& F, std::uint16_t V) {
  const char B[] = {char(V & 0xFF), char(V >> 8)};
  F.write(B, 2);
}

void Put32(std::ofstream& F, std::uint32_t V) {
  Put16(F, std::uint16_t(V & 0xFFFF));
  Put16(F, std::uint16_t(V >> 16));
}

}  // namespace

bool SaveWav(const TSignal& ASignal, const std::string& AFile) {
  std::ofstream F(AFile, std::ios::binary | std::ios::trunc);
  // Each sample takes two bytes. The RIFF size 36 + Data counts the rest of the header plus the
  // samples.
  const std::uint32_t Data = std::uint32_t(ASignal.size() * 2);
  F.write("RIFF", 4);
  Put32(F, 36 + Data);
  F.write("WAVEfmt ", 8);
  Put32(F, 16);
  Put16(F, 1);  // PCM
  Put16(F, 1);  // mono
  Put32(F, SampleRate);
  // Byte rate and block align for one 16-bit channel.
  Put32(F, SampleRate * 2);
  Put16(F, 2);
  Put16(F, 16);
  F.write("data", 4);
  Put32(F, Data);
  for (double X : ASignal) {
    // Samples are clamped to [-1, 1] and scaled by 32767, so -1 becomes -32767. The int16 to
    // uint16 cast keeps the two's-complement bits, which Put16 writes low byte first.
    const long V = std::lround(std::clamp(X, -1.0, 1.0) * 32767);
    Put16(F, std::uint16_t(std::int16_t(V)));
  }
  // The stream state covers a failed open as well as any failed write.
  return bool(F);
}

}  // namespace kometora::art
