#pragma once
// Draws the widget trees: every live Image and Text of every live canvas, into
// the renderer's 2-D overlay.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Module.h"
#include "engine/render/Texture.h"

namespace Engine {

class Canvas;
class Image;
class Node;
class Renderer;
class Text;
class UISystem;
class World;
namespace UILayout {
struct Frame;
}

/// In the Render stage (Order 900: after what behaviours queued during the frame,
/// before the renderer draws the overlay), walks UISystem::CanvasesInDrawOrder()
/// bottom canvas first and each tree in tree order (a node, then its children),
/// and queues each live graphic of active nodes:
///  - Image: its rectangle (with the node's rotation and scale about the pivot)
///    in color x tint; a Box as a rectangle, Circle as an ellipse, RoundedBox and
///    Ring with their radius and band in canvas units, Triangle as a generated
///    triangle picture, Texture as the named picture (see spriteFolder); the fill
///    method, origin, direction and amount carry over.
///  - Text: in the box around its rectangle, at fontSize canvas units, with its
///    alignment and word wrap; a font whose name contains "Bold" draws bold.
///    Text is not rotated.
/// Does nothing while the renderer is headless. Pictures are loaded on first
/// use and kept for the world's life; after that nothing is allocated per frame.
class UIRenderer final : public Module {
 public:
  explicit UIRenderer(World& world);
  ~UIRenderer() override;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  int Order() const override { return 900; }
  void Render() override;

  /// Where Sprite::Texture names are looked up: "<spriteFolder>/<name>.png", or
  /// the name itself when it already ends in ".png". A picture that cannot be
  /// read is logged once and drawn as a plain box.
  std::string spriteFolder = "assets/sprites";

 private:
  void DrawTree(const Node& node, const UILayout::Frame& frame);
  void DrawImage(const Image& image, const UILayout::Frame& frame);
  void DrawText(const Text& text, const UILayout::Frame& frame);
  TextureHandle SpriteTexture(const std::string& name);
  TextureHandle TriangleTexture();

  Renderer& renderer_;
  UISystem& ui_;
  std::vector<Canvas*> canvases_;
  std::vector<std::pair<std::string, TextureHandle>> textures_;
  TextureHandle triangle_;
  bool triangleMade_ = false;
};

}  // namespace Engine
