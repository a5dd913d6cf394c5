#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 600;
};

void PrintUsage() {
  std::puts(
      "usage: brakka [--headless] [--frames N]\n"
      "  --headless   run without a window\n"
      "  --frames N   run N frames of 1/60 s, then stop (N >= 1)\n"
      "  --help       show this text");
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::string s(text);
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < 1 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (i + 1 >= argc || !ParseInt(argv[i + 1], options.frames)) {
        std::fprintf(stderr, "brakka: --frames needs a whole number of frames from 1 up, e.g. --frames 600\n");
        return 2;
      }
      ++i;
    } else {
      std::fprintf(stderr, "brakka: unknown option '%s'; run 'brakka --help' for the list\n", argv[i]);
      return 2;
    }
  }

  Engine::World world;
  const float frame = 1.0f / 60.0f;
  world.RunFrames(options.frames, frame);
  std::printf("brakka: ran %d frames, %.2f simulated seconds\n", options.frames, world.Time().gameTime);
  return 0;
}
