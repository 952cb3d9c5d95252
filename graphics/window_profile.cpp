// The profile of a window: the rules of this library's own window or those of the
// classic screen, chosen by the way the program opens it (the classic three-argument
// initgraph opens the classic screen) unless BGI_PROFILE names one for the whole
// program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "window.h"

namespace bgi {

namespace {

// BGI_PROFILE=classic or window; unset or empty leaves the choice to each opening.
ProfileSetting readprofilesetting() {
  const char* value = std::getenv("BGI_PROFILE");
  if (value == nullptr || *value == '\0') return ProfileSetting::unset;
  if (std::strcmp(value, "classic") == 0) return ProfileSetting::classic;
  if (std::strcmp(value, "window") == 0) return ProfileSetting::window;
  std::fprintf(stderr, "BGI_PROFILE=%s: expected classic or window\n", value);
  std::exit(plat::exit_bad_setting);
}

// Before main, BGI_PROFILE is read: a bad value ends the program before it opens its
// window.
struct ProfileStart {
  ProfileStart() { lib.opening.profilesetting = readprofilesetting(); }
} profilestart;

}  // namespace

Profile openingprofile(Profile asked) {
  switch (lib.opening.profilesetting) {
    case ProfileSetting::classic:
      return Profile::classic;
    case ProfileSetting::window:
      return Profile::window;
    case ProfileSetting::unset:
      break;
  }
  return asked;
}

}  // namespace bgi
