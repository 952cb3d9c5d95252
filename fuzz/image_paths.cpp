// Fuzz target: readimagefile and writeimagefile on paths of every kind.
//
// The input is a short program over a window whose page holds figures drawn from the
// input: writes of a rectangle to a path, reads of a path into a rectangle, and round
// trips (a rectangle written and read back where it was). The paths, in a folder of the
// target's own that each input starts empty: a new name (ending .png, .PNG, .bmp or
// nothing), a regular file already there (with permissions of its own, or with a
// second hard link, or of another owner where the target runs as root), a symbolic
// link to a file, to nothing or to itself, a FIFO with no reader or writer, a FIFO that
// the target reads, a folder, a name in a folder that is missing or is a file, a name
// longer than the system takes, /dev/null, /dev/full, /dev/zero, /dev/urandom, an empty
// name and none; and for reads, files of the input's bytes and the files written.
//
// Checked, as docs/pages-and-images.md says:
//   - a write of a rectangle that touches the page gives grOk where the path can take a
//     file (a name in a folder, a regular file, a link to one, /dev/null, a FIFO that is
//     read) and grIOerror where it cannot (a FIFO with no reader, at once; a folder; a
//     missing folder; /dev/full; no name); wholly off the page grError;
//   - a file written is whole: PNG or BMP by its name, no temporary file is left beside
//     it, and a file that was there keeps its permissions, links and owner (a link stays
//     a link), the new bytes reaching every name; a write that fails leaves what stood
//     at the path as it was; the bytes a FIFO's reader gets are those a file gets;
//   - a read of anything but a regular file (a FIFO, a device, a folder, a link to one)
//     is grError at once; of a missing file or no name grFileNotFound; of a file written
//     grOk;
//   - a round trip leaves the page as it was, pixel for pixel;
//   - the budget (fuzz_budget.h): 2 s of processor time and 64 MiB of heap growth (a read
//     of /dev/zero or a FIFO that waited for a writer would go over it).
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_budget.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_window.h"
#include "graphics.h"
#include "inspect.h"  // the page

namespace inspect = bgi::inspect;
using fuzz::Input;

namespace {

constexpr int page_width = 320, page_height = 240;
constexpr int max_operations = 12;

std::string folder;  // the target's own, emptied before each input
int operation = 0;

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "image_paths: %s (operation %d)\n", what.c_str(), operation);
  std::abort();
}

void expect(bool holds, const std::string& what) {
  if (!holds) fault(what);
}

// ---- files ------------------------------------------------------------------------------

using fuzz::read_all;
using fuzz::read_file;

void write_whole(const std::string& path, const std::string& bytes) {
  if (!fuzz::write_file(path, bytes)) fault("cannot write " + path);
}

// The names in the folder that start with a dot: temporary files left beside a target.
bool temporaries_left() {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool left = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name[0] == '.') left = true;
  }
  ::closedir(dir);
  return left;
}

// What stands at a path: its kind, permissions, links, owner and bytes (a regular file's).
struct Standing {
  bool exists = false;
  mode_t mode = 0;
  nlink_t links = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  std::string bytes;
  bool operator==(const Standing&) const = default;
};
Standing standing(const std::string& path) {
  Standing s;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.mode = st.st_mode;
  s.links = st.st_nlink;
  s.inode = st.st_ino;
  s.owner = st.st_uid;
  if (S_ISREG(st.st_mode)) s.bytes = read_file(path);
  return s;
}

bool is_png(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }
bool is_bmp(const std::string& bytes) { return bytes.compare(0, 2, "BM") == 0; }

// ---- the page ---------------------------------------------------------------------------

std::vector<std::uint32_t> page_pixels(int left, int top, int w, int h) {
  const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().activepage];
  std::vector<std::uint32_t> pixels;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      pixels.push_back(page->pixels[y * page->width + x] & 0xFFFFFF);
  return pixels;
}

void draw(Input& in) {
  for (int n = in.byte() % 6; n > 0; --n) {
    setfillstyle(in.small(12), in.colour());
    const int x = in.byte() * 2 % page_width, y = in.byte() % page_height;
    const int w = in.byte() % 64, h = in.byte() % 64;
    bar(x, y, x + w, y + h);
    const int px = in.byte() * 2 % page_width, py = in.byte() % page_height;
    putpixel(px, py, in.colour());
  }
}

// A rectangle: mostly on the page, now and then (unless `small`) anywhere at all.
struct Rect {
  int left, top, right, bottom;
};
Rect rectangle(Input& in, bool small = false) {
  const std::uint8_t kind = small ? 0 : in.byte();
  Rect r{in.byte() * 2 % page_width, in.byte() % page_height, 0, 0};
  r.right = r.left + in.byte() % 100 - 8;
  r.bottom = r.top + in.byte() % 100 - 8;
  if (kind >= 200) {
    r.left = in.any();
    r.top = in.any();
  }
  if (kind >= 240) {
    r.right = in.any();
    r.bottom = in.any();
  }
  return r;
}

// Whether any of the rectangle (both corners in, any order) lies on the page.
bool touches_page(const Rect& r) {
  const long long l = std::min(r.left, r.right), t = std::min(r.top, r.bottom);
  const long long rr = std::max(r.left, r.right), b = std::max(r.top, r.bottom);
  return rr >= 0 && b >= 0 && l < page_width && t < page_height;
}

// ---- the paths ----------------------------------------------------------------------------

// What a path is, for what the calls on it give.
enum class Kind {
  fresh,        // a name where nothing stands: written as a new file
  regular,      // a regular file already there
  linked,       // a regular file with a second hard link
  other_owner,  // a regular file of another owner (as root; else a regular file)
  link,         // a symbolic link to a regular file
  dangling,     // a symbolic link to nothing
  loop,         // a symbolic link to itself
  fifo,         // a FIFO that nobody has open
  read_fifo,    // a FIFO that the target reads
  folder,       // a folder
  missing,      // a name in a folder that is not there
  not_folder,   // a name in a "folder" that is a file
  too_long,     // a name longer than the system takes
  dev_null,
  dev_full,
  dev_zero,
  dev_urandom,
  empty,  // ""
  none,   // a null name
};
constexpr int kinds = static_cast<int>(Kind::none) + 1;

struct Path {
  Kind kind;
  std::string name;   // the path given to the call
  std::string other;  // the second name of a hard link, a link's file
  int reader = -1;    // a FIFO's read end, open
  const char* c_str() const { return kind == Kind::none ? nullptr : name.c_str(); }
  ~Path() {
    if (reader >= 0) ::close(reader);
  }
};

std::string extension(Input& in) {
  static const char* const endings[] = {".png", ".PNG", ".bmp", "", ".pnG", ".jpg"};
  return endings[in.byte() % 6];
}

// Makes a path of the input's chosen kind, with `bytes` in its file where it has one.
void make_path(Input& in, Path& p, const std::string& bytes) {
  p.kind = static_cast<Kind>(in.byte() % kinds);
  const std::string base = folder + "/f" + std::to_string(operation) + extension(in);
  p.name = base;
  switch (p.kind) {
    case Kind::fresh:
      break;
    case Kind::regular:
      write_whole(base, bytes);
      ::chmod(base.c_str(), in.byte() & 1 ? 0640 : 0604);
      break;
    case Kind::linked:
      write_whole(base, bytes);
      p.other = folder + "/second" + std::to_string(operation);
      ::link(base.c_str(), p.other.c_str());
      break;
    case Kind::other_owner:
      write_whole(base, bytes);
      if (::geteuid() == 0) (void)!::chown(base.c_str(), 12345, 12345);
      break;
    case Kind::link:
      p.other = folder + "/target" + std::to_string(operation) + extension(in);
      write_whole(p.other, bytes);
      (void)!::symlink(p.other.c_str(), base.c_str());
      break;
    case Kind::dangling:
      p.other = folder + "/nothing" + std::to_string(operation);
      (void)!::symlink(p.other.c_str(), base.c_str());
      break;
    case Kind::loop:
      (void)!::symlink(base.c_str(), base.c_str());
      break;
    case Kind::fifo:
      ::mkfifo(base.c_str(), 0644);
      break;
    case Kind::read_fifo:
      ::mkfifo(base.c_str(), 0644);
      p.reader = ::open(base.c_str(), O_RDONLY | O_NONBLOCK);
      break;
    case Kind::folder:
      ::mkdir(base.c_str(), 0755);
      break;
    case Kind::missing:
      p.name = folder + "/missing/f.png";
      break;
    case Kind::not_folder:
      write_whole(base, bytes);
      p.name = base + "/f.png";
      break;
    case Kind::too_long:
      p.name = folder + "/" + std::string(NAME_MAX + 1, 'n') + ".png";
      break;
    case Kind::dev_null:
      p.name = "/dev/null";
      break;
    case Kind::dev_full:
      p.name = "/dev/full";
      break;
    case Kind::dev_zero:
      p.name = "/dev/zero";
      break;
    case Kind::dev_urandom:
      p.name = "/dev/urandom";
      break;
    case Kind::empty:
      p.name = "";
      break;
    case Kind::none:
      break;
  }
}

bool named_png(const std::string& name) {
  const std::size_t n = name.size();
  return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'p' &&
         (name[n - 2] | 0x20) == 'n' && (name[n - 1] | 0x20) == 'g';
}

// ---- the operations ------------------------------------------------------------------------

// The bytes a regular file gets for this rectangle and name: what a FIFO's reader must get.
std::string file_bytes(const Rect& r, bool png) {
  const std::string path = folder + "/reference" + (png ? ".png" : ".bmp");
  writeimagefile(path.c_str(), r.left, r.top, r.right, r.bottom);
  expect(graphresult() == grOk, "a write to a new file failed");
  std::string bytes = read_file(path);
  ::unlink(path.c_str());
  return bytes;
}

void write_to(Input& in) {
  Path p;
  make_path(in, p, in.text());
  // A FIFO's picture fits its buffer (at most 100 by 100 pixels): nothing waits for the
  // reader, which reads once the write is over.
  const Rect r = rectangle(in, p.kind == Kind::read_fifo);
  const Standing before = standing(p.name);
  const Standing other_before = p.other.empty() ? Standing{} : standing(p.other);
  (void)graphresult();
  writeimagefile(p.c_str(), r.left, r.top, r.right, r.bottom);
  const int result = graphresult();
  const std::string what =
      "writeimagefile to a path of kind " + std::to_string(static_cast<int>(p.kind));
  expect(!temporaries_left(), what + " left a temporary file");
  if (p.kind == Kind::none) {
    expect(result == grIOerror, what + ": no name is not grIOerror");
    return;
  }
  if (!touches_page(r)) {
    expect(result == grError, what + ": a rectangle off the page is not grError");
    expect(standing(p.name) == before, what + ": a refused write changed the path");
    return;
  }
  bool writable = false;
  switch (p.kind) {
    case Kind::fresh:
    case Kind::regular:
    case Kind::linked:
    case Kind::other_owner:
    case Kind::link:
    case Kind::dev_null:
      writable = true;
      break;
    case Kind::read_fifo:
      writable = p.reader >= 0;
      break;
    case Kind::dangling:  // written through, as opening it would
      expect(result == grOk, what + " failed");
      expect(S_ISLNK(standing(p.name).mode) && S_ISREG(standing(p.other).mode),
             what + ": the link's file was not made");
      return;
    case Kind::dev_zero:
    case Kind::dev_urandom:
      return;  // the system's to say
    default:
      break;
  }
  if (!writable) {
    expect(result == grIOerror, what + " is not grIOerror");
    expect(standing(p.name) == before, what + ": a failed write changed the path");
    if (!p.other.empty())
      expect(standing(p.other) == other_before, what + ": a failed write changed a link");
    return;
  }
  expect(result == grOk, what + " failed");
  const bool png = named_png(p.name);
  if (p.kind == Kind::read_fifo) {
    const std::string got = read_all(p.reader);
    expect(got == file_bytes(r, png), what + ": the FIFO's reader got other bytes than a file");
    return;
  }
  if (p.kind == Kind::dev_null) return;
  const std::string file = p.kind == Kind::link ? p.other : p.name;
  const Standing after = standing(file);
  expect(after.exists && S_ISREG(after.mode), what + ": no regular file stands there");
  expect(png ? is_png(after.bytes) : is_bmp(after.bytes),
         what + ": the file is not of its name's format");
  if (p.kind == Kind::link) {
    const Standing link = standing(p.name);
    expect(S_ISLNK(link.mode), what + ": the link is no longer a link");
    return;
  }
  if (p.kind == Kind::fresh) return;
  expect((after.mode & 07777) == (before.mode & 07777), what + ": the file's permissions changed");
  expect(after.owner == before.owner, what + ": the file's owner changed");
  expect(after.links == before.links, what + ": the file's links changed");
  if (p.kind == Kind::linked) {
    const Standing second = standing(p.other);
    expect(second.inode == after.inode && second.bytes == after.bytes,
           what + ": the second link does not have the new bytes");
  }
}

void read_from(Input& in) {
  Path p;
  make_path(in, p, in.text());
  const Rect r = rectangle(in);
  (void)graphresult();
  readimagefile(p.c_str(), r.left, r.top, r.right, r.bottom);
  const int result = graphresult();
  const std::string what =
      "readimagefile of a path of kind " + std::to_string(static_cast<int>(p.kind));
  switch (p.kind) {
    case Kind::fifo:
    case Kind::read_fifo:
    case Kind::folder:
    case Kind::dev_null:
    case Kind::dev_full:
    case Kind::dev_zero:
    case Kind::dev_urandom:
      expect(result == grError, what + " is not grError");
      break;
    case Kind::fresh:
    case Kind::dangling:
    case Kind::loop:
    case Kind::missing:
    case Kind::not_folder:
    case Kind::too_long:
    case Kind::empty:
    case Kind::none:
      expect(result == grFileNotFound, what + " is not grFileNotFound");
      break;
    default:  // a file of the input's bytes
      expect(result == grOk || result == grError || result == grNoLoadMem,
             what + " gave " + std::to_string(result));
  }
}

void round_trip(Input& in) {
  const int left = in.byte() * 2 % (page_width - 1), top = in.byte() % (page_height - 1);
  const int w = 1 + in.byte() % std::min(64, page_width - left);
  const int h = 1 + in.byte() % std::min(64, page_height - top);
  const std::string path = folder + "/round" + (in.byte() & 1 ? ".png" : ".bmp");
  const std::vector<std::uint32_t> before = page_pixels(left, top, w, h);
  writeimagefile(path.c_str(), left, top, left + w - 1, top + h - 1);
  expect(graphresult() == grOk, "a round trip's write failed");
  setfillstyle(SOLID_FILL, in.colour());
  bar(left, top, left + w, top + h);
  readimagefile(path.c_str(), left, top, left + w - 1, top + h - 1);
  expect(graphresult() == grOk, "a round trip's read failed");
  expect(page_pixels(left, top, w, h) == before, "a round trip changed the page");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("image_paths", 2, 64);
  fuzz::use_headless_backend("320x240");
  folder = fuzz::own_folder("image_paths");
  initwindow(page_width, page_height, "fuzz", 0, 0, false, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  fuzz::empty_folder(folder);
  Input in(data, size);
  cleardevice();
  draw(in);
  for (operation = 0; in.more() && operation < max_operations; ++operation) {
    switch (in.byte() % 4) {
      case 0:
        draw(in);
        break;
      case 1:
        write_to(in);
        break;
      case 2:
        read_from(in);
        break;
      default:
        round_trip(in);
    }
    if (const auto at = fuzz::window_differs_from_page())
      fault("the window differs from its page at (" + std::to_string(at->first) + ", " +
            std::to_string(at->second) + ")");
  }
  return 0;
}
