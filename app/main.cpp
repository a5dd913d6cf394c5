#include <iostream>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "game/scenes/BuildList.h"

int main(int argc, char** argv) {
  std::vector<Engine::SceneEntry> scenes = Brakka::Scenes::BuildList();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const Brakka::ParsedOptions parsed = Brakka::ParseProgramOptions(args, static_cast<int>(scenes.size()));
  switch (parsed.outcome) {
    case Brakka::ParsedOptions::Outcome::Help:
      // A help text that could not be written is a failure too (a full disk, a closed pipe).
      if (!(std::cout << Brakka::UsageText() << std::flush)) {
        std::cerr << "brakka: could not write the help text to the output\n";
        return 1;
      }
      return 0;
    case Brakka::ParsedOptions::Outcome::Error: std::cerr << parsed.message << '\n'; return 2;
    case Brakka::ParsedOptions::Outcome::Run: break;
  }
  return Brakka::RunProgram(parsed.options, std::move(scenes), std::cout);
}
