// The pointer's place as the layer delivers it: a confinement holds every
// position whatever moved the pointer, and a warp holds whether or not the
// window system carries it out.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "platform/backend/sdl/pointer_state.h"

namespace {

using platform::backend::PointerState;

constexpr RECT kPage{90, 90, 934, 678};

struct Step {
  enum Kind { System, Warp, Confine, Free, Capture, Release } kind;
  POINT at{0, 0};
  POINT delivered{0, 0};                 // System and Warp: what the layer delivers
  std::optional<POINT> behind{};         // System: where the system pointer must be warped to, if anywhere
};

Step SystemAt(POINT at, POINT delivered, std::optional<POINT> behind = std::nullopt) {
  return Step{Step::System, at, delivered, behind};
}
Step WarpTo(POINT at, POINT delivered) { return Step{Step::Warp, at, delivered}; }
Step ConfineToPage() { return Step{Step::Confine}; }
Step Free() { return Step{Step::Free}; }
Step Capture() { return Step{Step::Capture}; }
Step Release() { return Step{Step::Release}; }

struct PointerCase {
  const char* name;
  bool warpsReachSystem;
  std::vector<Step> steps;
};

void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

class PointerStateCases : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerStateCases, DeliversWhereTheAlbumBelievesThePointerIs) {
  PointerState pointer{GetParam().warpsReachSystem};
  int number = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++number));
    POINT got{-1, -1};
    switch (step.kind) {
      case Step::System: got = pointer.SystemPointerAt(step.at); break;
      case Step::Warp: got = pointer.WarpTo(step.at); break;
      case Step::Confine: pointer.Confine(&kPage); continue;
      case Step::Free: pointer.Confine(nullptr); continue;
      case Step::Capture: pointer.SetCaptured(true); continue;
      case Step::Release: pointer.SetCaptured(false); continue;
    }
    EXPECT_EQ(got.x, step.delivered.x);
    EXPECT_EQ(got.y, step.delivered.y);
    EXPECT_EQ(pointer.Position().x, step.delivered.x);
    EXPECT_EQ(pointer.Position().y, step.delivered.y);
    if (step.kind != Step::System) continue;
    std::optional<POINT> behind = pointer.SystemPointerBehind();
    ASSERT_EQ(behind.has_value(), step.behind.has_value());
    if (behind) {
      EXPECT_EQ(behind->x, step.behind->x);
      EXPECT_EQ(behind->y, step.behind->y);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerStateCases,
    ::testing::Values(
        // Absolute jumps (a touchscreen, a pen, xdotool) land clamped into the
        // confinement, and the system pointer is sent after them.
        PointerCase{"jumps_stay_confined_on_x11", true,
                    {SystemAt({10, 10}, {10, 10}), ConfineToPage(), SystemAt({1000, 760}, {933, 677}, POINT{933, 677}),
                     SystemAt({933, 677}, {933, 677}), SystemAt({20, 20}, {90, 90}, POINT{90, 90}),
                     SystemAt({500, 400}, {500, 400}), Free(), SystemAt({1000, 760}, {1000, 760})}},
        // Where warps do not reach, jumps are clamped all the same; nothing is warped.
        PointerCase{"jumps_stay_confined_on_xwayland", false,
                    {ConfineToPage(), SystemAt({1000, 760}, {933, 677}), SystemAt({20, 20}, {90, 90}),
                     SystemAt({500, 400}, {500, 400})}},
        // A warp the X server carries out: its next report comes from the target.
        PointerCase{"a_warp_that_reaches", true,
                    {SystemAt({10, 400}, {10, 400}), ConfineToPage(), WarpTo({10, 400}, {90, 400}),
                     SystemAt({90, 400}, {90, 400}), SystemAt({100, 410}, {100, 410})}},
        // The confinement pulls the pointer in, the compositor's pointer
        // stays: beyond the warp's target it stops there, as at the edge;
        // coming back it is delivered where it is. Once the pointer is free
        // it is where the system shows it again.
        PointerCase{"a_warp_that_does_not_reach_while_confined", false,
                    {SystemAt({10, 400}, {10, 400}), ConfineToPage(), Capture(), WarpTo({10, 400}, {90, 400}),
                     SystemAt({20, 400}, {90, 400}), SystemAt({5, 390}, {90, 390}), SystemAt({110, 500}, {110, 500}),
                     Free(), SystemAt({50, 500}, {90, 500}), Release(), SystemAt({50, 500}, {50, 500})}},
        // A new sticker is held without confinement; the album's own warps
        // pull it back onto the page. A later jump (a pen, a remote desktop)
        // onto the page lands exactly there; each warp bounds only the axes
        // it moved, in the direction it went, and warps from both sides make
        // a box.
        PointerCase{"warps_of_a_captured_pointer_hold_where_they_went", false,
                    {SystemAt({16, 454}, {16, 454}), Capture(), WarpTo({90, 454}, {90, 454}),
                     SystemAt({6, 300}, {90, 300}), SystemAt({500, 400}, {500, 400}), SystemAt({1000, 900}, {1000, 900}),
                     WarpTo({933, 677}, {933, 677}), SystemAt({1010, 910}, {933, 677}), SystemAt({10, 10}, {90, 10}),
                     Release(), SystemAt({1010, 910}, {1010, 910})}},
        // A warp before the system has told of its pointer: delivered, and nothing to keep.
        PointerCase{"a_warp_before_any_report", false,
                    {WarpTo({300, 300}, {300, 300}), SystemAt({40, 40}, {40, 40})}}),
    [](const ::testing::TestParamInfo<PointerCase>& c) { return std::string(c.param.name); });

}  // namespace
