// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing pieces shared by the pictures: gum leaves, clouds, flowers,
// stars, hills, and a deterministic random source.
#pragma once

#include <cstdint>

#include "tools/makedata/canvas.h"

namespace makedata {

// A small linear congruential generator: the same numbers on every machine.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_{seed} {}
  double Unit() {
    state_ = state_ * 1664525u + 1013904223u;
    return ((state_ >> 8) & 0xFFFFFF) / 16777216.0;
  }
  double Range(double low, double high) { return low + (high - low) * Unit(); }
  int Below(int n) { return static_cast<int>(Unit() * n) % n; }

 private:
  uint32_t state_;
};

void GumLeaf(const Canvas& c, double x, double y, double length, double angle, Colour light, Colour dark,
             double outline = 0);
void Cloud(const Canvas& c, double x, double y, double size, double alpha = 1.0);
void Flower(const Canvas& c, double x, double y, double radius, Colour petals, int petalCount, double turn);
void Star(const Canvas& c, double x, double y, double outer, double inner, int points, double turn);
// The y of a wavy hill line at x.
double HillY(double x, double base, double amplitude, double phase, double frequency);
void Hill(const Canvas& c, double base, double amplitude, double phase, double frequency, Colour top, Colour bottom);
void Sun(const Canvas& c, double x, double y, double radius);
void GrassTufts(const Canvas& c, Dice& dice, int count, double top, double bottom, Colour colour);

}  // namespace makedata
