/*
 * Builds InputAxis values of two kinds, one driven by key pairs and one by a given source with a
 * scale; fields a factory does not set keep their defaults.
 */
#include "engine/input/InputAxis.h"

#include <utility>

namespace Engine {

InputAxis InputAxis::Keys(std::string name, Key negative, Key positive, Key altNegative, Key altPositive) {
  InputAxis a;
  a.name = std::move(name);
  a.source = Source::Keys;
  a.negative = negative;
  a.positive = positive;
  a.altNegative = altNegative;
  a.altPositive = altPositive;
  return a;
}

InputAxis InputAxis::Mouse(std::string name, Source source, float scale) {
  InputAxis a;
  a.name = std::move(name);
  a.source = source;
  a.scale = scale;
  return a;
}

}  // namespace Engine
