// Out of memory through graphics.h on the headless backend: each call that makes an
// object runs with its allocations failing after 0, 1, 2, ... of them, until it makes
// all it needs. At each failure the call fails whole (graphresult grNoLoadMem, nothing
// drawn, nothing left made or kept), the program goes on, and the next call that finds
// memory does what it would have done.
//
// Each test runs in its own process (CTest runs every case alone): initwindow once.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace inspect = bgi::inspect;

namespace {

using Kind = plat::ObjectKind;

long live(Kind k) { return plat::counters().created_of(k) - plat::counters().deleted_of(k); }
long livedcs() { return plat::counters().created_dcs - plat::counters().deleted_dcs; }

// What the platform holds: objects of each kind and device contexts.
struct Held {
  long bitmaps, brushes, pens, palettes, fonts, dcs;
  bool operator==(const Held&) const = default;
};
Held held() {
  return {live(Kind::bitmap),  live(Kind::brush), live(Kind::pen),
          live(Kind::palette), live(Kind::font),  livedcs()};
}
void PrintTo(const Held& h, std::ostream* os) {
  *os << h.bitmaps << " bitmaps, " << h.brushes << " brushes, " << h.pens << " pens, " << h.palettes
      << " palettes, " << h.fonts << " fonts, " << h.dcs << " contexts";
}

std::uint32_t pagepixel(int x, int y) {
  const plat::Bitmap* page = inspect::window().pagebitmap;
  return page->pixels[static_cast<std::size_t>(y) * page->width + x];
}

// The pixels of a rectangle of the active page, row by row.
std::vector<std::uint32_t> pagepixels(int left, int top, int width, int height) {
  std::vector<std::uint32_t> pixels;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) pixels.push_back(pagepixel(x, y));
  return pixels;
}

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    script_.emplace("wait 100000\n", "320x240");
    // The window system starts and reads its script first: its own memory (which it
    // ends the program for) is not what these tests take away.
    plat::Message m;
    plat::peek_message(m, plat::Remove::no);
  }

  // A window to draw in, opened with memory to spare.
  static void open() {
    ASSERT_GE(initwindow(200, 100), 0);
    ASSERT_EQ(graphresult(), grOk);
  }

  std::optional<support::HeadlessScript> script_;
};

// An opening (the first, which also makes the class, the palette block and the fill
// brushes; then one with a window open) fails whole or opens the whole window.
TEST_F(OutOfMemory, AnOpeningFailsWholeOrOpensTheWholeWindow) {
  struct Case {
    const char* name;
    int (*call)();
  };
  const Case cases[] = {
      {"first initwindow", [] { return initwindow(200, 100); }},
      // In the slot of the window that closes: the same class, palette block and brushes.
      {"initwindow after closegraph",
       [] {
         closegraph();
         return initwindow(120, 80, "Again");
       }},
      {"initwindow double buffered",
       [] {
         closegraph();
         return initwindow(120, 80, "Two", 0, 0, true);
       }},
      {"initgraph",
       [] {
         int driver = VGA, mode = VGAHI;
         initgraph(&driver, &mode, "", 150, 90);
         return plat::is_window(inspect::window().window) ? inspect::opening().windownumber : -1;
       }},
  };
  // Once made, the class and the fill brushes (with their bitmaps) stay for the
  // process; nothing else outlives a failed opening.
  std::optional<Held> firstcall;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    const long failures = support::step_allocation_failures(
        [&] { result = c.call(); },
        [&](long n, bool failed) {
          SCOPED_TRACE("allocations before the failure: " + std::to_string(n));
          if (!failed) {
            EXPECT_GE(result, 0);
            EXPECT_EQ(graphresult(), grOk);
            EXPECT_TRUE(plat::is_window(inspect::window().window));
            EXPECT_NE(inspect::window().pagedc, nullptr);
            const Held now = held();
            const int pages = inspect::opening().doublebuffered ? 2 : 1;
            firstcall = Held{now.bitmaps - pages, now.brushes, 0, 0, 0, 0};
            return;
          }
          EXPECT_EQ(result, -1);
          EXPECT_EQ(graphresult(), grNoLoadMem);
          EXPECT_FALSE(plat::is_window(inspect::window().window));
          EXPECT_EQ(inspect::window().windowdc, nullptr);
          EXPECT_EQ(inspect::window().pagedc, nullptr);
          const Held now = held();
          if (firstcall) {
            EXPECT_EQ(now, *firstcall);
          } else if (now.brushes != 0) {
            firstcall = now;  // checked against the next failures and the success
          } else {
            EXPECT_EQ(now, (Held{0, 0, 0, 0, 0, 0}));
          }
        });
    EXPECT_GT(failures, 0);
  }
}

// A window opened beside an open one takes a slot of its own (its key buffer, its
// palette, brushes and page): it fails whole, and the open window stays current.
TEST_F(OutOfMemory, AWindowBesideAnotherFailsWholeAndTheOtherStaysCurrent) {
  open();
  const int first = getcurrentwindow();
  const Held before = held();
  int result = 0;
  const long failures = support::step_allocation_failures(
      [&] { result = initwindow(120, 80, "Beside"); },
      [&](long n, bool failed) {
        SCOPED_TRACE("allocations before the failure: " + std::to_string(n));
        if (!failed) {
          EXPECT_EQ(result, first + 1);
          EXPECT_EQ(getcurrentwindow(), result);
          EXPECT_TRUE(plat::is_window(inspect::window().window));
          return;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(graphresult(), grNoLoadMem);
        EXPECT_EQ(getcurrentwindow(), first);
        EXPECT_TRUE(plat::is_window(inspect::window().window));
        // Only the new slot's brushes may stay (made once, kept for good, as the first
        // window's are): each fill brush with its pattern's bitmap, and the background's.
        const Held now = held();
        EXPECT_EQ(now.dcs, before.dcs);
        EXPECT_EQ(now.palettes, before.palettes);
        EXPECT_EQ(now.pens, before.pens);
        EXPECT_EQ(now.fonts, before.fonts);
        const long newbrushes = now.brushes - before.brushes;
        EXPECT_TRUE(newbrushes == 0 || newbrushes == 13) << newbrushes;  // 12 fills, 1 background
        EXPECT_EQ(now.bitmaps - before.bitmaps, newbrushes == 0 ? 0 : newbrushes - 1);
      });
  EXPECT_GT(failures, 0);
}

// A page first used: setactivepage fails and the pages stay as they were.
TEST_F(OutOfMemory, APageThatCannotBeMadeLeavesThePagesAsTheyWere) {
  open();
  const Held before = held();
  const long failures = support::step_allocation_failures([] { setactivepage(1); },
                                                          [&](long n, bool failed) {
                                                            SCOPED_TRACE(n);
                                                            if (!failed) {
                                                              EXPECT_EQ(graphresult(), grOk);
                                                              EXPECT_EQ(getactivepage(), 1);
                                                              return;
                                                            }
                                                            EXPECT_EQ(graphresult(), grNoLoadMem);
                                                            EXPECT_EQ(getactivepage(), 0);
                                                            EXPECT_EQ(
                                                                inspect::pages().pagebitmaps[1],
                                                                nullptr);
                                                            EXPECT_EQ(held(), before);
                                                          });
  EXPECT_GT(failures, 0);
}

// A figure that needs a new pen: the figure fails whole and draws nothing, and the
// same figure later draws.
TEST_F(OutOfMemory, AFigureThatNeedsANewPenFailsWholeAndDrawsNothing) {
  struct Case {
    const char* name;
    void (*call)(int attempt);
    int x, y;                           // a pixel the figure sets
    int cpx_failed = 0, cpx_drawn = 0;  // the current position's x after it
  };
  const Case cases[] = {
      // each attempt a colour of its own, so each needs a pen the cache does not have
      {"line in a new colour",
       [](int a) {
         setcolor(COLOR(255, 0, a & 0xFF));
         line(10, 10, 30, 10);
       },
       20, 10},
      {"thick circle",
       [](int a) {
         setcolor(COLOR(0, 255, a & 0xFF));
         setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         circle(60, 40, 10);
       },
       60, 30},
      {"filled ellipse",
       [](int a) {
         setcolor(COLOR(a & 0xFF, 255, 0));
         fillellipse(120, 50, 8, 6);
       },
       120, 50},
      {"rectangle",
       [](int a) {
         setcolor(COLOR(a & 0xFF, 0, 255));
         rectangle(140, 10, 150, 20);
       },
       140, 15},
      {"lineto",
       [](int a) {
         moveto(10, 60);
         setcolor(COLOR(a & 0xFF, 128, 128));
         lineto(40, 60);
       },
       20, 60, 10, 40},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int attempt = 0;
    const auto clear = [] {
      setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
      cleardevice();  // and the current position to 0, 0
      (void)graphresult();
    };
    clear();
    const long failures =
        support::step_allocation_failures([&] { c.call(attempt++); },
                                          [&](long n, bool failed) {
                                            SCOPED_TRACE(n);
                                            EXPECT_EQ(getx(), failed ? c.cpx_failed : c.cpx_drawn);
                                            if (!failed) {
                                              EXPECT_EQ(graphresult(), grOk);
                                              EXPECT_NE(pagepixel(c.x, c.y), 0u);
                                            } else {
                                              EXPECT_EQ(graphresult(), grNoLoadMem);
                                              EXPECT_EQ(pagepixel(c.x, c.y), 0u);
                                              EXPECT_LE(live(Kind::pen), bgi::pencachesize);
                                            }
                                            clear();
                                          });
    EXPECT_GT(failures, 0);
  }
}

// Settings that make a brush: the setting fails and everything stays as it was.
TEST_F(OutOfMemory, ASettingThatNeedsANewBrushFailsAndChangesNothing) {
  open();
  const char pattern[8] = {'\x81', '\x42', '\x24', '\x18', '\x18', '\x24', '\x42', '\x81'};
  int attempt = 0;
  long failures = support::step_allocation_failures(
      [&] { setbkcolor(COLOR(0, 0, 1 + attempt++)); },
      [&](long n, bool failed) {
        SCOPED_TRACE(n);
        EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
        EXPECT_EQ(getbkcolor(), failed ? BLACK : COLOR(0, 0, attempt));
      });
  EXPECT_GT(failures, 0);
  const Held before = held();
  failures =
      support::step_allocation_failures([&] { setfillpattern(pattern, YELLOW); },
                                        [&](long n, bool failed) {
                                          SCOPED_TRACE(n);
                                          EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
                                          fillsettingstype fill;
                                          getfillsettings(&fill);
                                          EXPECT_EQ(fill.pattern, failed ? SOLID_FILL : USER_FILL);
                                          if (failed) {
                                            EXPECT_EQ(held(), before);
                                          }
                                        });
  EXPECT_GT(failures, 0);
}

// Text in a new font, or with glyphs its font has not rendered yet: the font and the
// glyphs are made before anything is drawn; text that fails draws nothing, and the
// text drawn at last is the same as with memory to spare.
TEST_F(OutOfMemory, TextThatNeedsANewFontOrGlyphsFailsWholeAndDrawsNothing) {
  open();
  const auto clear = [] {
    cleardevice();
    (void)graphresult();
  };
  const std::vector<std::uint32_t> blank(60 * 40, 0);
  // With memory to spare: what the text looks like. Eight other sizes then push its
  // font out of the cache, so that the font and its glyphs are made again.
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  outtextxy(0, 0, "Wg");
  const std::vector<std::uint32_t> expected = pagepixels(0, 0, 60, 40);
  ASSERT_NE(expected, blank);
  for (int other = 0; other < bgi::fontcachesize; ++other) {
    settextstyle(SANS_SERIF_FONT, other % 2 == 0 ? HORIZ_DIR : VERT_DIR, 4 + other / 2);
    outtextxy(0, 0, "Wg");
  }
  const long fonts = live(Kind::font);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
  clear();
  long failures = support::step_allocation_failures(
      [] { outtextxy(0, 0, "Wg"); },
      [&](long n, bool failed) {
        SCOPED_TRACE(n);
        EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
        EXPECT_EQ(pagepixels(0, 0, 60, 40), failed ? blank : expected);
        if (failed) {
          EXPECT_LE(live(Kind::font), fonts);
        }
        clear();
      });
  EXPECT_GT(failures, 0);
  // The font is made; glyphs it has not rendered yet.
  failures =
      support::step_allocation_failures([] { outtextxy(0, 0, "pq"); },
                                        [&](long n, bool failed) {
                                          SCOPED_TRACE(n);
                                          EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
                                          if (failed) {
                                            EXPECT_EQ(pagepixels(0, 0, 60, 40), blank);
                                          }
                                          if (!failed) {
                                            EXPECT_NE(pagepixels(0, 0, 60, 40), blank);
                                          }
                                          clear();
                                        });
  EXPECT_GT(failures, 0);
}

// Image files: a file read or written needs a bitmap (and the decoder or encoder its
// buffers); the call fails with nothing drawn or written.
TEST_F(OutOfMemory, AnImageFileThatCannotBeReadOrWrittenForMemoryChangesNothing) {
  open();
  support::TempDir dir;
  const std::string file = dir.file("image.bmp");
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 9, 9);
  long failures =
      support::step_allocation_failures([&] { writeimagefile(file.c_str(), 0, 0, 9, 9); },
                                        [&](long n, bool failed) {
                                          SCOPED_TRACE(n);
                                          EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
                                          EXPECT_EQ(std::ifstream(file).good(), !failed);
                                        });
  EXPECT_GT(failures, 0);
  cleardevice();
  const Held before = held();
  failures = support::step_allocation_failures(
      [&] { readimagefile(file.c_str(), 20, 20, 29, 29); },
      [&](long n, bool failed) {
        SCOPED_TRACE(n);
        EXPECT_EQ(graphresult(), failed ? grNoLoadMem : grOk);
        EXPECT_EQ(pagepixel(25, 25), failed ? 0u : 0xFF0000u) << std::hex << pagepixel(25, 25);
        EXPECT_EQ(held(), before);
      });
  EXPECT_GT(failures, 0);
}

// Waiting, timers and the image buffer of getimage and putimage (the program's own)
// allocate nothing: they cannot fail for memory.
TEST_F(OutOfMemory, TimersAndTheImageBufferNeedNoMemory) {
  open();
  std::vector<unsigned char> buffer(imagesize(0, 0, 9, 9));
  support::fail_allocations_after(0);
  delay(30);
  getimage(0, 0, 9, 9, buffer.data());
  putimage(50, 50, buffer.data(), XOR_PUT);
  support::allow_allocations();
  EXPECT_FALSE(support::allocation_failed());
  EXPECT_EQ(graphresult(), grOk);
}

}  // namespace
