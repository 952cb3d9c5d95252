// Fuzz target: the headless backend's script reader on any bytes.
//
// The input is a script, read twice: in one read, and in reads of sizes that the
// input's first byte chooses (as a FIFO's writer might cut it). Both runs must give
// the same steps, and those steps must be what parsing each line on its own gives:
// a command per line, or an error naming the line's number (what the backend prints
// before it stops with status 2), with nothing after it. Any crash or sanitizer report
// is a fault.
//
// So that short inputs reach the line limit, the byte 0x01 followed by a count N and a
// byte B other than a line feed stands for N * 8192 + 1 copies of B (long lines, never
// a great many: the reader's cost per line is not what this looks for).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_budget.h"
#include "script.h"

namespace script = plat::backend::script;

namespace {

constexpr std::size_t max_script = std::size_t{4} << 20;

class MemorySource final : public script::Source {
 public:
  MemorySource(const std::string& bytes, std::uint32_t seed) : bytes_(bytes), seed_(seed) {}
  long read(char* into, std::size_t size) override {
    std::size_t n = size;
    if (seed_ != 0) {  // 0: everything in one read
      seed_ = seed_ * 1103515245u + 12345u;
      n = std::min<std::size_t>(size, 1 + (seed_ >> 8) % 70000);
    }
    n = std::min(n, bytes_.size() - at_);
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
  std::uint32_t seed_;
};

[[noreturn]] void fault(const char* what, long line) {
  std::fprintf(stderr, "script_reader: %s (line %ld)\n", what, line);
  std::abort();
}

std::vector<script::Step> read_all(const std::string& bytes, std::uint32_t seed) {
  script::Reader reader(std::make_unique<MemorySource>(bytes, seed), "fuzz");
  std::vector<script::Step> steps;
  for (;;) {
    script::Step step = reader.next();
    if (step.kind == script::Step::Kind::end) break;
    steps.push_back(std::move(step));
    if (reader.lines_read() != static_cast<long>(steps.size()))
      fault("the reader's line count is not the number of steps", reader.lines_read());
    if (steps.back().kind == script::Step::Kind::error) {
      if (reader.next().kind != script::Step::Kind::end) fault("a step after an error", 0);
      break;
    }
  }
  return steps;
}

bool same(const script::Step& a, const script::Step& b) {
  return a.kind == b.kind && a.error == b.error && a.command == b.command;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("script_reader", 4, 128);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  if (size == 0) return 0;
  const std::uint32_t seed = data[0] * 2654435761u | 1u;
  std::string bytes;
  for (std::size_t i = 1; i < size && bytes.size() < max_script; ++i) {
    if (data[i] == 0x01 && i + 2 < size && data[i + 2] != '\n') {
      bytes.append(
          std::min<std::size_t>(data[i + 1] * std::size_t{8192} + 1, max_script - bytes.size()),
          static_cast<char>(data[i + 2]));
      i += 2;
    } else {
      bytes += static_cast<char>(data[i]);
    }
  }

  const std::vector<script::Step> whole = read_all(bytes, 0);
  const std::vector<script::Step> cut = read_all(bytes, seed);
  if (whole.size() != cut.size()) fault("the reads' sizes changed the number of steps", 0);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!same(whole[i], cut[i])) fault("the reads' sizes changed a step", static_cast<long>(i + 1));
  }

  // What each line gives on its own.
  std::string_view rest(bytes);
  std::size_t lines = 0;
  while (!rest.empty() && lines < whole.size()) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = rest.substr(0, feed);
    const script::Step& step = whole[lines++];
    const std::string number = "BGI_SCRIPT line " + std::to_string(lines) + ": ";
    if (line.size() > script::max_line) {
      if (step.kind != script::Step::Kind::error ||
          step.error.rfind(number + "line longer than 1 MiB: ", 0) != 0)
        fault("an overlong line was not refused by its number", static_cast<long>(lines));
      return 0;
    }
    const script::Parsed parsed = script::parse(line);
    if (parsed.ok() != (step.kind == script::Step::Kind::command))
      fault("the reader and the parser disagree on a line", static_cast<long>(lines));
    if (!parsed.ok()) {
      if (step.error.rfind(number + parsed.error + ": ", 0) != 0)
        fault("an error does not name its line and fault", static_cast<long>(lines));
      return 0;
    }
    if (!(parsed.command == step.command)) fault("a line read is not the line parsed", 0);
    rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
  }
  if (!rest.empty()) fault("lines of the script gave no step", static_cast<long>(lines));
  if (lines != whole.size() || (lines > 0 && whole.back().kind != script::Step::Kind::command))
    fault("the steps are not one per line", static_cast<long>(lines));
  return 0;
}
