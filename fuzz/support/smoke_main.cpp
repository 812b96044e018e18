// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for libFuzzer in the ordinary build, so that every fuzz target is
// built and run with the tests: each input of the seed folders goes to the
// target, then mutations of them (bits flipped, bytes changed, ranges cut,
// copied and spliced) until the time is up. Without coverage guidance it finds
// less than libFuzzer does (fuzz/run); it keeps the targets building and
// catches what plain inputs and their near neighbours reach.
//   fuzz_<name> SECONDS MAX_LEN CRASH_FILE FOLDER...
// A crash leaves its input in CRASH_FILE.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

const char* crashFile = nullptr;
const Input* current = nullptr;

// A crash, or a sanitiser's report ending in an abort (fuzz/smoke asks them
// to): the input that brought the target down is kept, then the signal ends
// the process.
void KeepCrashingInputAndDie(int signal) {
  if (current && crashFile) {
    const int fd = open(crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (!current->empty()) (void)!write(fd, current->data(), current->size());
      close(fd);
    }
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

std::vector<Input> ReadSeeds(int count, char** folders) {
  std::vector<Input> seeds;
  for (int i = 0; i < count; ++i) {
    DIR* dir = opendir(folders[i]);
    if (!dir) continue;
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(std::string{folders[i]} + "/" + entry->d_name, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    closedir(dir);
  }
  if (seeds.empty()) seeds.emplace_back();
  return seeds;
}

class Mutator {
 public:
  explicit Mutator(size_t maxLength) : m_maxLength{maxLength} {}

  Input Mutate(const std::vector<Input>& seeds) {
    Input input = seeds[Below(seeds.size())];
    for (size_t steps = 1 + Below(4); steps > 0; --steps) Step(input, seeds);
    if (input.size() > m_maxLength) input.resize(m_maxLength);
    return input;
  }

 private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>{0, bound - 1}(m_random); }
  uint8_t AnyByte() { return static_cast<uint8_t>(Below(256)); }

  void Step(Input& input, const std::vector<Input>& seeds) {
    static constexpr uint8_t telling[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '\n', '\\', 0x1B};
    const size_t at = Below(input.size() + 1);
    switch (Below(input.empty() ? 2 : 7)) {
      case 0: input.insert(input.begin() + static_cast<ptrdiff_t>(at), 1 + Below(8), AnyByte()); break;
      case 1: {
        const Input& other = seeds[Below(seeds.size())];
        const size_t from = Below(other.size() + 1), length = Below(other.size() - from + 1);
        input.insert(input.begin() + static_cast<ptrdiff_t>(at), other.begin() + static_cast<ptrdiff_t>(from),
                     other.begin() + static_cast<ptrdiff_t>(from + length));
        break;
      }
      case 2: input[Below(input.size())] ^= static_cast<uint8_t>(1u << Below(8)); break;
      case 3: input[Below(input.size())] = telling[Below(sizeof telling)]; break;
      case 4: input[Below(input.size())] = AnyByte(); break;
      case 5: {
        const size_t from = Below(input.size()), length = 1 + Below(input.size() - from);
        input.erase(input.begin() + static_cast<ptrdiff_t>(from), input.begin() + static_cast<ptrdiff_t>(from + length));
        break;
      }
      default: {
        const size_t from = Below(input.size()), length = 1 + Below(std::min<size_t>(input.size() - from, 64));
        const Input copied(input.begin() + static_cast<ptrdiff_t>(from), input.begin() + static_cast<ptrdiff_t>(from + length));
        input.insert(input.begin() + static_cast<ptrdiff_t>(at), copied.begin(), copied.end());
        break;
      }
    }
  }

  size_t m_maxLength;
  std::mt19937_64 m_random{0x6C656166};  // the same runs every time, so that a finding comes back
};

void Run(const Input& input) {
  static const uint8_t nothing = 0;  // as libFuzzer, never a null pointer, even for no bytes
  current = &input;
  LLVMFuzzerTestOneInput(input.empty() ? &nothing : input.data(), input.size());
  current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SECONDS MAX_LEN CRASH_FILE [SEED_FOLDER]...\n", argv[0]);
    return 2;
  }
  const auto seconds = std::chrono::seconds(std::atoi(argv[1]));
  const size_t maxLength = std::strtoul(argv[2], nullptr, 10);
  crashFile = argv[3];
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) ::signal(signal, KeepCrashingInputAndDie);

  const std::vector<Input> seeds = ReadSeeds(argc - 4, argv + 4);
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  size_t runs = 0;
  for (const Input& seed : seeds) Run(seed), ++runs;
  Mutator mutator{maxLength};
  while (std::chrono::steady_clock::now() < deadline) Run(mutator.Mutate(seeds)), ++runs;
  std::printf("%zu runs over %zu seeds\n", runs, seeds.size());
  return 0;
}
