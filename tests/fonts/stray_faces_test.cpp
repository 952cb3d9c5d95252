// The font numbers draw with the shipped faces, whatever faces the machine has: under a
// fontconfig configuration whose stray faces take over every name and kind of face the
// font numbers ask for (stray_faces.conf), the fonts example still draws its reference
// picture, while the machine's own faces (BGI_FACES=system) draw another.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "headless_session.h"
#include "references.h"

namespace {

const support::References references(BGI_SOURCE_DIR "/tests/examples/ref");

// The fonts example's picture: every font number, in several sizes and directions.
support::Image fonts_picture() {
  support::HeadlessSession session(BGI_BUILD_DIR "/examples/fonts", "1280x800");
  session.send("wait 50");
  support::Image picture = session.snap();
  session.send("key a");
  EXPECT_EQ(session.finish(), std::optional<int>(0));
  return picture;
}

class StrayFaces : public ::testing::Test {
 protected:
  void SetUp() override { setenv("FONTCONFIG_FILE", BGI_STRAY_FACES_CONF, 1); }
  void TearDown() override {
    unsetenv("FONTCONFIG_FILE");
    unsetenv("BGI_FACES");
  }
};

TEST_F(StrayFaces, LeaveTheShippedFacesPictureAsItWas) {
  EXPECT_EQ(references.compare(fonts_picture(), "fonts"), "");
}

TEST_F(StrayFaces, TakeOverTheMachinesOwnFaces) {
  setenv("BGI_FACES", "system", 1);
  EXPECT_NE(references.compare(fonts_picture(), "fonts"), "");
}

}  // namespace
