/*
 * Paints the root canvases into the renderer's overlay. Render takes them lowest first, and
 * DrawTree issues a node's own images and texts before its children's, the reverse of the order in
 * which UISystem hit-tests. DrawImage and DrawText turn a node's frame into pixel sizes for the
 * overlay calls. Sprite textures are loaded on first use and kept by name, and the triangle is
 * generated once.
 */
#include "engine/ui/UIRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "ui/UILayout.h"

namespace Engine {

namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TextAnchor AnchorOf(Text::Align a) {
  switch (a) {
    case Text::Align::TopLeft: return TextAnchor::UpperLeft;
    case Text::Align::Top: return TextAnchor::UpperCenter;
    case Text::Align::TopRight: return TextAnchor::UpperRight;
    case Text::Align::Left: return TextAnchor::MiddleLeft;
    case Text::Align::Center: return TextAnchor::MiddleCenter;
    case Text::Align::Right: return TextAnchor::MiddleRight;
    case Text::Align::BottomLeft: return TextAnchor::LowerLeft;
    case Text::Align::Bottom: return TextAnchor::LowerCenter;
    case Text::Align::BottomRight: return TextAnchor::LowerRight;
  }
  // VisitEnum casts any int to the enum, so a value outside the cases can arrive; it is drawn
  // centred.
  return TextAnchor::MiddleCenter;
}

void ApplyFill(const Image& image, ShapeDraw& s) {
  s.fillAmount = image.fillAmount;
  switch (image.fillMethod) {
    case Image::FillMethod::None: s.fill = FillMethod::Whole; return;
    case Image::FillMethod::Horizontal:
      s.fill = FillMethod::Horizontal;
      s.fillOrigin = image.fillOrigin == 1 ? FillOrigin::Right : FillOrigin::Left;
      return;
    case Image::FillMethod::Vertical:
      s.fill = FillMethod::Vertical;
      s.fillOrigin = image.fillOrigin == 1 ? FillOrigin::Top : FillOrigin::Bottom;
      return;
    case Image::FillMethod::Radial360: {
      static constexpr FillOrigin kRadial[4] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top,
                                                FillOrigin::Left};
      s.fill = FillMethod::Radial;
      // Origin 2 gives Top; an origin outside 0 to 3 falls back to Bottom instead of reading past
      // the table.
      s.fillOrigin = kRadial[image.fillOrigin >= 0 && image.fillOrigin < 4 ? image.fillOrigin : 0];
      s.clockwise = image.fillClockwise;
      return;
    }
  }
}

}  // namespace

UIRenderer::UIRenderer(World& world) : renderer_(world.GetModule<Renderer>()), ui_(world.GetModule<UISystem>()) {}

UIRenderer::~UIRenderer() = default;

void UIRenderer::Render() {
  if (!renderer_.IsDrawing()) return;
  ui_.CanvasesInDrawOrder(canvases_);
  // Nested canvases are absent from this list; DrawTree reaches them through their root, and
  // ChildFrame restarts the frame there.
  for (const Canvas* canvas : canvases_) DrawTree(canvas->GetNode(), UILayout::CanvasFrame(*canvas));
}

void UIRenderer::DrawTree(const Node& node, const UILayout::Frame& frame) {
  for (const auto& c : node.Components()) {
    if (!c->IsLive()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get()))
      DrawImage(*image, frame);
    else if (const auto* text = dynamic_cast<const Text*>(c.get()))
      DrawText(*text, frame);
  }
  for (const Node* child : node.Children())
    if (child->ActiveInHierarchy()) DrawTree(*child, UILayout::ChildFrame(*child, frame));
}

void UIRenderer::DrawImage(const Image& image, const UILayout::Frame& frame) {
  ShapeDraw s;
  s.color = image.DrawColor();
  if (s.color.a <= 0) return;
  // The rectangle in its own units, mapped to pixels: the map's axes give the
  // scale along each side and the rotation (a shear from odd parents is dropped).
  const Rect& local = frame.localRect;
  const UILayout::Affine2& m = frame.toScreen;
  // The lengths of the map's axes are pixels per unit: with ex (0, 2), sx is 2 and the rotation 90
  // degrees, so a width of 100 units becomes 200 pixels.
  const float sx = Length(m.ex), sy = Length(m.ey);
  const float width = local.width * sx, height = local.height * sy;
  // Written so that NaN sizes are rejected along with zero and negative ones.
  if (!(width > 0 && height > 0)) return;
  const Vector2 centre = m.Apply(local.Center());
  s.rect = {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
  s.rotation = std::atan2(m.ex.y, m.ex.x) * Rad2Deg;
  // One radius cannot follow two different scales, so their average is used: sx 2 and sy 1 turn a
  // radius of 10 into 15 pixels.
  const float unit = (sx + sy) * 0.5f;  // pixels per canvas unit for radii and bands

  const Sprite& sprite = image.sprite;
  switch (sprite.kind) {
    case Sprite::Kind::Box: break;
    case Sprite::Kind::Texture: s.texture = SpriteTexture(sprite.texture); break;
    case Sprite::Kind::Circle: s.shape = ShapeKind::Ellipse; break;
    case Sprite::Kind::RoundedBox:
      s.shape = ShapeKind::RoundedRectangle;
      s.cornerRadius = sprite.cornerRadius * unit;
      break;
    case Sprite::Kind::Ring:
      s.shape = ShapeKind::Ring;
      s.thickness = sprite.thickness * unit;
      break;
    case Sprite::Kind::Triangle: s.texture = TriangleTexture(); break;
  }
  ApplyFill(image, s);
  renderer_.Overlay().Draw(s);
}

void UIRenderer::DrawText(const Text& text, const UILayout::Frame& frame) {
  if (text.text.empty()) return;
  TextStyle style;
  style.color = text.DrawColor();
  if (style.color.a <= 0) return;
  // The vertical scale sets the glyph size: fontSize 20 under a scale of 1.5 gives 30 pixels.
  style.size = text.fontSize * Length(frame.toScreen.ey);
  if (!(style.size > 0)) return;
  style.anchor = AnchorOf(text.alignment);
  style.wrap = text.wordWrap;
  // The font name serves only to pick the weight, by a case-sensitive search.
  style.bold = text.font.find("Bold") != std::string::npos;
  // The box is axis-aligned and no angle is passed on, so a rotated element's text is laid out in
  // its screen bounds.
  const Rect box = UILayout::ScreenBounds(frame);
  renderer_.Overlay().Text(text.text, ScreenRect{box.x, box.y, box.width, box.height}, style);
}

TextureHandle UIRenderer::SpriteTexture(const std::string& name) {
  // The key is the name as given, so changing spriteFolder later does not affect names already
  // stored.
  for (const auto& [known, handle] : textures_)
    if (known == name) return handle;
  // "icon" becomes spriteFolder/icon.png, while a name that ends in ".png" and has something
  // before it is used as the path itself.
  const bool isFile = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  const std::string path = isFile ? name : spriteFolder + "/" + name + ".png";
  // A failed load is remembered too (as no texture), so it is reported once.
  const TextureHandle handle = name.empty() ? TextureHandle::None() : renderer_.LoadTexture(path);
  textures_.emplace_back(name, handle);
  return handle;
}

TextureHandle UIRenderer::TriangleTexture() {
  // The flag marks the attempt, not its success, so a failed creation is not repeated every frame.
  if (triangleMade_) return triangle_;
  triangleMade_ = true;
  // White, pointing up with its base along the bottom edge; edges smoothed by
  // 4 x 4 samples per pixel. Rows from the top, as CreateTexture takes them.
  constexpr int kSize = 128, kSamples = 4;
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 255);
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u = (float(col) + (float(sx) + 0.5f) / kSamples) / kSize;
          const float v = 1.0f - (float(row) + (float(sy) + 0.5f) / kSamples) / kSize;  // up from the bottom
          // At height v the half-width is 0.5 * (1 - v), full at the base and zero at the tip; at
          // v 0.5, u from 0.25 to 0.75 is inside.
          inside += std::fabs(u - 0.5f) <= 0.5f * (1.0f - v);
        }
      }
      // Only alpha changes and the colour stays white, so smoothed edges bring in no dark fringe.
      // 8 of 16 samples give 127.
      rgba[(size_t(row) * kSize + col) * 4 + 3] = uint8_t(inside * 255 / (kSamples * kSamples));
    }
  }
  triangle_ = renderer_.CreateTexture(kSize, kSize, rgba.data(), true);
  return triangle_;
}

}  // namespace Engine
