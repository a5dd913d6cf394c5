#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

/// A label drawn inside the node's rectangle. Unlike images, texts do not catch
/// pointer events unless told to (a label on a button lets the press reach it).
class Text final : public Graphic {
 public:
  enum class Align : int { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  std::string text;
  /// Height of a line in canvas units.
  float fontSize = 24;
  Align alignment = Align::Center;
  /// A font of the game's assets, by name.
  std::string font = "DejaVuSans";
  /// Break long lines at the rectangle's width.
  bool wordWrap = true;

  Text() { raycastTarget = false; }

  void VisitFields(FieldVisitor& v) override;
  /// A font size below 1 is an error and becomes 1.
  void Validate() override;
};

}  // namespace Engine
