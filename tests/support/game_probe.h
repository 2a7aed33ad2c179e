// White-box access to TGame for the tests: build a scene instance by
// instance and look at the state the public interface does not show.
#pragma once

#include <vector>

#include "game/UGame.h"

namespace kometora {

// Each member only forwards to a TGame member; those that return references let a test set the
// game's fields directly between steps.
struct TGameProbe {
  static TInst* Create(TGame& G, TObjKind K, double X, double Y) {
    return G.CreateInst(K, X, Y);
  }
  static TInst* CreateDir(TGame& G, TObjKind K, double X, double Y, double S,
                          double D) {
    return G.CreateInstDir(K, X, Y, S, D);
  }
  static bool CanCollide(TObjKind A, TObjKind B) { return TGame::CanCollide(A, B); }
  static double DiagonalChance(const TGame& G) { return G.DiagonalChance(); }
  static void HandleCollisions(TGame& G) { G.HandleCollisions(); }
  static TInst* FindShip(const TGame& G) { return G.FindShip(); }
  static double HomeX(const TGame& G) { return G.HomeX(); }
  static void Clear(TGame& G) { G.DestroyAll(); }
  // Only the running flag is cleared; the position and speed stay as they are and can be set
  // through TLPos and TLSpeed.
  static void StopTimeline(TGame& G) { G.FTLRunning = false; }
  static double& TLPos(TGame& G) { return G.FTLPos; }
  static double& TLSpeed(TGame& G) { return G.FTLSpeed; }
  static std::int32_t& Score(TGame& G) { return G.FFigures.Score; }
  static std::int32_t& Zeit(TGame& G) { return G.FZeit; }
  static bool& Weapon(TGame& G) { return G.FWeapon; }
  static bool& Invulnerable(TGame& G) { return G.FInvulnerable; }
  static std::int32_t NextCrystal(const TGame& G) { return G.FNextCrystal; }
  static std::int32_t NextHunter(const TGame& G) { return G.FNextHunter; }
  static std::int32_t& Serial(TGame& G) { return G.FSerial; }
  static double TempoOf(const TGame& G) { return G.FTempo; }
};

// Live instances of one kind, in list order.
inline std::vector<TInst*> OfKind(const TGame& G, TObjKind K) {
  // Instances marked Dead are skipped even though they are still in the game's list.
  std::vector<TInst*> R;
  for (const auto& I : G.Instances())
    if (I->Kind == K && !I->Dead) R.push_back(I.get());
  return R;
}

// Records what the callbacks report.
struct TEventLog {
  // Every sound reported, in order, repeats included.
  std::vector<TGameSound> Sounds;
  std::vector<bool> Engine;
  // Both lambdas capture this, so the log must outlive the game's use of the callbacks.
  void Attach(TGame& G) {
    G.SetOnSound([this](TGameSound S) { Sounds.push_back(S); });
    G.SetOnEngine([this](bool On) { Engine.push_back(On); });
  }
  int Count(TGameSound S) const {
    int N = 0;
    // The bool comparison adds as 0 or 1.
    for (TGameSound X : Sounds) N += X == S;
    return N;
  }
};

}  // namespace kometora
