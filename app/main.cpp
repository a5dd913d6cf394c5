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
    case Brakka::ParsedOptions::Outcome::Help: std::cout << Brakka::UsageText(); return 0;
    case Brakka::ParsedOptions::Outcome::Error: std::cerr << parsed.message << '\n'; return 2;
    case Brakka::ParsedOptions::Outcome::Run: break;
  }
  return Brakka::RunProgram(parsed.options, std::move(scenes), std::cout);
}
