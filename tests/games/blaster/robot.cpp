#include "robot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "sight.h"

namespace blastertest {
namespace {

// What the player has learnt of the game by watching it.
constexpr double TICK_MS = 15.625;  // one frame a tick of the 64 Hz clock
constexpr int LOOK_EVERY = 4;       // frames between two looks
constexpr double SHOT_START = 545;  // a shot's first height, in the frame of its press
constexpr double CRAFT_REACH_A = 20, CRAFT_REACH_BC = 15;
constexpr int ROW_A = 200, ROW_BC = 150;
// An enemy shot (10 rows, 5 a frame) hits once its top passes 540 within 20 columns.
// Bottom rows from REACH_NOW on may hit before the next look's move takes effect;
// those from REACH_SOON on within a look or two more. Both with margins.
constexpr int REACH_NOW = 550 - 5 * LOOK_EVERY - 15;
constexpr int REACH_SOON = REACH_NOW - 60;
constexpr int REACH_COLUMNS = 23;

struct Lane {
  double lo, hi;  // a craft turns once beyond these
};
constexpr Lane LANE_A{20, 780}, LANE_B{375, 785}, LANE_C{15, 450};

// Craft A's speed and the ship's shot speed go with the colour craft A is filled
// with; craft B and C always move 4.5.
struct Pace {
  std::uint32_t fill;
  double craft, shot;
};
constexpr Pace PACES[] = {
    {0xFFD700, 2.0, 5}, {0x8FBC8F, 3.0, 5}, {0x006400, 3.65, 5}, {0xDC143C, 4.0, 3.25}};
constexpr double LAST_PHASE_SHOT = 3.25, LAST_PHASE_CRAFT = 4.5;

// One step of a craft as it is seen to move: on, then a turn once beyond its lane.
void step(double& x, double& dx, Lane lane) {
  x += dx;
  if (x < lane.lo || x > lane.hi) dx = -dx;
}

// A craft followed from look to look: where it was last seen, and its step then.
struct Track {
  Track(Lane l, int r) : lane(l), row(r) {}

  Lane lane;
  int row;
  std::optional<double> x;  // seen at frame `seen`
  int seen = -1;
  std::optional<double> dx;  // known once two looks agree with a direction

  // Takes a new look (frame `frame`, speed `speed`): the direction is the one that
  // explains the move since the last look, turns included.
  void look(std::optional<Disc> disc, int frame, double speed) {
    if (!disc || !disc->whole) {
      dx.reset();
      return;
    }
    const double now = disc->centre + 0.5;  // drawn at the column the x falls in
    if (x && frame > seen) {
      double best = std::numeric_limits<double>::max(), bestdx = 0;
      for (double sign : {1.0, -1.0}) {
        double px = *x, pdx = sign * speed;
        for (int i = seen; i < frame; ++i) step(px, pdx, lane);
        if (std::abs(px - now) < best) {
          best = std::abs(px - now);
          bestdx = pdx;
        }
      }
      if (best <= 2.0)
        dx = bestdx;
      else
        dx.reset();
    }
    x = now;
    seen = frame;
  }

  // Where it will be `ahead` frames after the last look.
  double after(int ahead) const {
    double px = *x, pdx = *dx;
    for (int i = 0; i < ahead; ++i) step(px, pdx, lane);
    return px;
  }
  bool known() const { return x.has_value() && dx.has_value(); }
};

class Player {
 public:
  Player(HeadlessSession& s, int ship) : s_(s), ship_(ship) {}

  Outcome run(bool to_win, int frame_limit) {
    const double start = s_.sync();
    // Looks fall between frames: a frame starts on a tick and draws at once, so
    // 8 ms after a tick the picture is whole.
    frame_ = static_cast<int>(std::floor(start / TICK_MS));
    now_ = start;
    for (;;) {
      if (out_.frames > frame_limit)
        return stop("no end after " + std::to_string(frame_limit) + " frames");
      const double at = next_look();
      s_.send("wait " + std::to_string(static_cast<long>(at - now_)) + "\n");
      now_ = at;
      frame_ += LOOK_EVERY;
      out_.frames += LOOK_EVERY;
      const Image image = s_.snap();
      switch (screen_of(image)) {
        case Screen::winning:
          out_.won = true;
          out_.virtual_ms = now_ - start;
          return out_;
        case Screen::prompt:
          out_.lost = true;
          out_.virtual_ms = now_ - start;
          return out_;
        case Screen::warning:
          warned();
          continue;
        case Screen::play:
          break;
      }
      std::string lines = to_win ? aim_and_dodge(image) : stand_under_fire(image);
      if (!lines.empty()) s_.send(lines);
    }
  }

 private:
  Outcome stop(const std::string& why) {
    out_.note = why;
    return out_;
  }

  // The next look: 8 ms after the tick LOOK_EVERY frames on, in whole ms.
  double next_look() const { return std::floor((frame_ + LOOK_EVERY) * TICK_MS) + 8; }

  // Any key goes on from the warning; the last phase then begins on a cleared window.
  void warned() {
    out_.warned = true;
    lastphase_ = true;
    s_.send("key x\n");
    b_ = Track{LANE_B, ROW_BC};
    c_ = Track{LANE_C, ROW_BC};
    // The key is taken at once; the next frame starts on the second tick from here,
    // so the frame count goes on as before.
  }

  // --- the winner

  std::string aim_and_dodge(const Image& image) {
    const std::vector<Falling> falling = falling_shots(image, 230, ship_);
    follow_own_shot(image);
    double shotspeed = LAST_PHASE_SHOT;
    if (!lastphase_) {
      const auto disc = find_disc(image, ROW_A, RED);
      const auto fill = disc ? disc_fill(image, ROW_A, *disc) : std::nullopt;
      const Pace* pace = nullptr;
      for (const Pace& p : PACES)
        if (fill && *fill == p.fill) pace = &p;
      if (pace != nullptr) {
        a_.look(disc, frame_, pace->craft);
        shotspeed = pace->shot;
        if (pace != pace_) a_.dx.reset();  // a level change: watch it again
        pace_ = pace;
      } else {
        a_.dx.reset();
      }
      if (a_.x) lastseen_a_ = *a_.x;
    } else {
      b_.look(find_disc(image, ROW_BC, BLUE), frame_, LAST_PHASE_CRAFT);
      c_.look(find_disc(image, ROW_BC, YELLOW), frame_, LAST_PHASE_CRAFT);
    }

    if (!inflight_) {
      const auto x = aim(shotspeed);
      // The ship goes to the column fired at; standing there until the next look is
      // enough, the dodge takes it on from there.
      if (x && threats(falling, *x, REACH_NOW, REACH_COLUMNS) == 0) {
        ship_ = *x;
        inflight_ = true;
        own_ = *x;
        missing_ = 0;
        lasty_ = SHOT_START;
        ++out_.shots;
        return "press " + std::to_string(*x) + " 300\nrelease " + std::to_string(*x) + " 300\n";
      }
    }
    return dodge(falling);
  }

  // The column to fire at now so that the shot meets a craft, or nothing when no
  // shot now is both likely to hit and sure not to score twice in one frame.
  std::optional<int> aim(double shotspeed) const {
    std::vector<const Track*> targets;
    if (!lastphase_) {
      targets = {&a_};
    } else if (b_.known() && c_.known()) {
      targets = {&b_, &c_};  // each one's flight is checked against the other
    }
    for (const Track* t : targets) {
      if (!t->known()) continue;
      // Pressed now, the shot moves first in the next frame, after the craft's step.
      const int meet = static_cast<int>((SHOT_START - t->row) / shotspeed);
      const int x = static_cast<int>(std::lround(t->after(meet + 1)));
      if (x < 25 || x > 775 || (x >= 45 && x <= 105)) continue;  // the moon hides shots
      if (flight_is_clean(x, shotspeed, *t)) return x;
    }
    return std::nullopt;
  }

  // Follows a shot fired now at column x through every frame of its flight: it must
  // pass well within reach of `target`, and never come near the reach of two craft in
  // one frame. In the last phase it must also keep clear of the place where craft A
  // was last seen, whose reach still counts.
  bool flight_is_clean(int x, double shotspeed, const Track& target) const {
    constexpr double margin = 10;
    double closest = std::numeric_limits<double>::max();
    for (int k = 0;; ++k) {
      const double y = SHOT_START - shotspeed * k;
      if (y < 20) break;
      auto near = [&](double cx, int row, double reach) {
        return std::hypot(x - cx, y - row) <= reach + margin;
      };
      if (!lastphase_) {
        closest = std::min(closest, std::hypot(x - a_.after(k + 1), y - ROW_A));
        if (y < ROW_A - CRAFT_REACH_A) break;
        continue;
      }
      const double bx = b_.after(k + 1), cx = c_.after(k + 1);
      if (lastseen_a_ && near(*lastseen_a_, ROW_A, CRAFT_REACH_A + 8)) return false;
      if (near(bx, ROW_BC, CRAFT_REACH_BC) && near(cx, ROW_BC, CRAFT_REACH_BC)) return false;
      closest = std::min(closest, std::hypot(x - (&target == &b_ ? bx : cx), y - ROW_BC));
    }
    // Within reach even when the craft is a few columns off what was seen.
    return closest <= (lastphase_ ? CRAFT_REACH_BC - 5 : CRAFT_REACH_A - 6);
  }

  // The shot fired last is in flight while its stroke is seen; it is gone when it has
  // not been seen for two looks after it came near the craft or the top, and in any
  // case after a long absence.
  void follow_own_shot(const Image& image) {
    if (!inflight_) return;
    if (const auto top = rising_shot(image, own_)) {
      lasty_ = *top;
      missing_ = 0;
      return;
    }
    ++missing_;
    if ((missing_ >= 2 && lasty_ < 280) || missing_ >= 15) inflight_ = false;
  }

  // The falling shots at or below row `lowest` within `reach` columns of s.
  static int threats(const std::vector<Falling>& falling, int s, int lowest, int reach) {
    int n = 0;
    for (const Falling& f : falling)
      if (f.bottom >= lowest && std::abs(f.x - s) <= reach) ++n;
    return n;
  }
  // The ship can stay at s for a look or two.
  static bool safe(const std::vector<Falling>& falling, int s) {
    return threats(falling, s, REACH_NOW, REACH_COLUMNS) == 0 &&
           threats(falling, s, REACH_SOON, REACH_COLUMNS + 3) == 0;
  }

  // Moves the ship when a falling shot comes near it: to the nearest column that
  // nothing threatens soon.
  std::string dodge(const std::vector<Falling>& falling) {
    if (safe(falling, ship_)) return {};
    int best = ship_;
    long bestscore = std::numeric_limits<long>::max();
    for (int s = 25; s <= 775; s += 5) {
      if (threats(falling, s, REACH_NOW, REACH_COLUMNS) != 0) continue;
      const long score =
          threats(falling, s, REACH_SOON - 80, REACH_COLUMNS + 3) * 1000L + std::abs(s - ship_);
      if (score < bestscore) {
        bestscore = score;
        best = s;
      }
    }
    if (best == ship_) return {};
    ship_ = best;
    return "move " + std::to_string(best) + " 300\n";
  }

  // --- the loser: under the lowest shot that has not yet come down to the ship

  std::string stand_under_fire(const Image& image) {
    const std::vector<Falling> falling = falling_shots(image, 230, ship_);
    const Falling* lowest = nullptr;
    for (const Falling& f : falling)
      if (f.bottom < 550 && (lowest == nullptr || f.bottom > lowest->bottom)) lowest = &f;
    if (lowest == nullptr || lowest->x == ship_) return {};
    ship_ = lowest->x;
    return "move " + std::to_string(ship_) + " 300\n";
  }

  HeadlessSession& s_;
  int ship_;
  Outcome out_;
  int frame_ = 0;  // the frame whose picture the last look saw
  double now_ = 0;
  bool lastphase_ = false;
  const Pace* pace_ = nullptr;
  Track a_{LANE_A, ROW_A};
  Track b_{LANE_B, ROW_BC};
  Track c_{LANE_C, ROW_BC};
  std::optional<double> lastseen_a_;
  bool inflight_ = false;
  int own_ = 0;
  int missing_ = 0;
  double lasty_ = 0;
};

}  // namespace

Outcome play_to_win(HeadlessSession& session, int ship, int frame_limit) {
  return Player(session, ship).run(true, frame_limit);
}

Outcome play_to_lose(HeadlessSession& session, int ship, int frame_limit) {
  return Player(session, ship).run(false, frame_limit);
}

}  // namespace blastertest
