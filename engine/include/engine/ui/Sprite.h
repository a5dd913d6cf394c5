#pragma once
#include <string>
#include <utility>

namespace Engine {

/// What an image draws: a named texture, or a shape generated at draw time.
/// Only a description; the renderer turns it into pixels, so widgets can hold and
/// copy sprites freely.
struct Sprite {
  enum class Kind : int {
    Box,         // a plain filled rectangle (also the look of an image without sprite)
    Texture,     // the picture named `texture`
    Circle,      // a disc filling the rectangle (an ellipse if it is not square)
    RoundedBox,  // a box with corners rounded by `cornerRadius` units
    Ring,        // a circle's band `thickness` units wide
    Triangle,    // pointing up, base along the bottom edge
  };

  Kind kind = Kind::Box;
  /// Kind::Texture: a name the renderer resolves (a file of the game's assets).
  std::string texture;
  float cornerRadius = 0;
  float thickness = 0;

  static Sprite Box() { return {}; }
  static Sprite Texture(std::string name) { return {Kind::Texture, std::move(name), 0, 0}; }
  static Sprite Circle() { return {Kind::Circle, {}, 0, 0}; }
  static Sprite RoundedBox(float radius) { return {Kind::RoundedBox, {}, radius, 0}; }
  static Sprite Ring(float width) { return {Kind::Ring, {}, 0, width}; }
  static Sprite Triangle() { return {Kind::Triangle, {}, 0, 0}; }

  bool operator==(const Sprite&) const = default;
};

}  // namespace Engine
