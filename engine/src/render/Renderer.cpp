#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngImage.h"
#include "engine/render/SurfaceTexture.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/GpuMeshCache.h"
#include "render/ShadowMap.h"
#include "render/SkinnedMeshPass.h"

namespace Engine {

namespace {

constexpr uint32_t kWhiteTexture = 0, kFontTexture = 1, kSoftDotTexture = 2, kFirstUserTexture = 3;
// Texture units of the mesh program; unit 0 stays the sprites' and the overlay's.
constexpr int kSurfaceUnit = 1, kShadowUnit = 2;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aWeights;
// Per instance (one MeshRenderer each): see MeshInstance.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vTint;
uniform float uTexScale;  // metres per repeat
out vec3 vWorld;
out vec2 vUv;
out vec4 vWeights;
void main() {
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  vTint = aTint;
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Textures are laid in the mesh's own space at the node's scale: metres on a
  // stretched box, and they travel with the node. Each face takes them from the
  // side it mostly looks at: no stretching on boxes. Worked out per corner, which
  // is exact for flat faces and leaves less to do per pixel.
  vec3 scale = vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz));
  vec3 p = aPosition * scale;
  vec3 a = abs(aNormal);
  vUv = ((a.y >= a.x && a.y >= a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy)) / uTexScale;
  vWeights = aWeights;
  gl_Position = uViewProjection * world;
}
)";

// Built in variants (see Gpu::UseMeshVariant): SHADOWS, FOG and POINT_LIGHTS are
// defined only when the frame has them, so a frame without them does not pay for
// their code; a software GL runs both sides of a branch whatever the uniforms say.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUv;
in vec4 vWeights;
flat in vec4 vTint;  // the MeshRenderer's colour
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform sampler2DArray uSurfaces;
uniform int uSurface;     // layer of uSurfaces, or -1 for none
uniform int uLayered;     // 1: blend uLayers by the vertex weights
uniform ivec4 uLayers;    // layer of uSurfaces per painted layer, or -1
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform mat4 uShadowMatrix;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start (m), density (per m); density 0 is no fog
uniform int uPointCount;
uniform vec4 uPoints[4];  // position, range
uniform vec3 uPointColors[4];
out vec4 oColor;

#ifdef POINT_LIGHTS
vec3 PointLight(int i, vec3 n) {
  vec3 to = uPoints[i].xyz - vWorld;
  float d = length(to);
  float fall = clamp(1.0 - d / uPoints[i].w, 0.0, 1.0);
  return uPointColors[i] * (fall * fall * max(dot(n, to / max(d, 1e-4)), 0.0));
}
#endif

void main() {
  // Back faces are drawn only for see-through meshes; they face the other way.
  vec3 n = gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal);
  vec3 texel = vec3(1.0);
  // Every look-up below sits in control flow that is the same for the whole draw
  // (uniforms only), so the texture unit picks its level of detail itself, per
  // block of pixels: the cheap path on a software GL.
  if (uSurface >= 0 || uLayered != 0) {
    vec2 uv = vUv;
    if (uLayered == 0) {
      texel = texture(uSurfaces, vec3(uv, float(uSurface))).rgb;
    } else {
      // The two heaviest painted layers, blended by their share: two look-ups
      // however many layers meet at a pixel.
      vec4 w = max(vWeights, vec4(0.0));
      int first = 0;
      for (int i = 1; i < 4; ++i)
        if (w[i] > w[first]) first = i;
      float top = w[first];
      w[first] = -1.0;
      int second = 0;
      for (int i = 1; i < 4; ++i)
        if (w[i] > w[second]) second = i;
      float next = max(w[second], 0.0);
      float share = top + next > 1e-4 ? top / (top + next) : 1.0;
      int l1 = uLayers[first], l2 = uLayers[second];
      vec3 t1 = texture(uSurfaces, vec3(uv, float(max(l1, 0)))).rgb;
      vec3 t2 = texture(uSurfaces, vec3(uv, float(max(l2, 0)))).rgb;
      texel = mix(l2 < 0 ? vec3(1.0) : t2, l1 < 0 ? vec3(1.0) : t1, share);
    }
  }
  float lambert = max(dot(n, uToSun), 0.0);
  float lit = 1.0;
#ifdef SHADOWS
  if (uShadows != 0 && lambert > 0.0) {
    vec3 p = (uShadowMatrix * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
    // Grazing light needs a deeper margin before a face shadows itself.
    float bias = 0.0004 + 0.0016 * (1.0 - lambert);
    lit = textureLod(uShadowMap, vec3(p.xy, p.z - bias), 0.0);
  }
#endif
  vec3 albedo = vTint.rgb * vColor.rgb * texel;
  vec3 light = uAmbient + uSunColor * (lambert * lit);
  // Written out rather than looped: with no light queued (most frames) the whole
  // block is skipped at once.
#ifdef POINT_LIGHTS
  if (uPointCount > 0) {
    light += PointLight(0, n);
    if (uPointCount > 1) light += PointLight(1, n);
    if (uPointCount > 2) light += PointLight(2, n);
    if (uPointCount > 3) light += PointLight(3, n);
  }
#endif
  vec3 c = albedo * light;
#ifdef FOG
  if (uFog.y > 0.0) {
    float d = length(vWorld - uEye);
    c = mix(c, uFogColor, 1.0 - exp(-uFog.y * max(d - uFog.x, 0.0)));
  }
#endif
  oColor = vec4(c, vTint.a);
}
)";

// One triangle over the whole screen; each corner carries its view direction, which
// is affine across the screen, so interpolating it is exact.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
  float h = normalize(vDirection).y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uGround, clamp(-h * 8.0, 0.0, 1.0));
  oColor = vec4(c, 1.0);
}
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  // A sphere round the vertices in the mesh's own space, for culling.
  Vector3 centre;
  float radius = 0;
  void Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    *this = {};
  }
};

// Position, normal, colour, layer weights: fourteen floats a vertex.
void Upload(const Mesh& mesh, GpuMesh& g) {
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 14);
  Mesh withNormals;
  const std::vector<Vector3>* normals = &mesh.normals;
  if (mesh.normals.size() != mesh.vertices.size()) {
    withNormals.vertices = mesh.vertices;
    withNormals.indices = mesh.indices;
    withNormals.RecalculateNormals();
    normals = &withNormals.normals;
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3 p = mesh.vertices[i], n = (*normals)[i];
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    const Color w = i < mesh.layerWeights.size() ? mesh.layerWeights[i] : Color::Clear();
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, w.r, w.g, w.b, w.a});
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(int)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 14 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
  glBindVertexArray(0);
  g.count = GLsizei(mesh.indices.size());
  Vector3 lo = mesh.vertices.empty() ? Vector3() : mesh.vertices.front(), hi = lo;
  for (const Vector3& p : mesh.vertices) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  g.centre = (lo + hi) * 0.5f;
  g.radius = 0;
  for (const Vector3& p : mesh.vertices) g.radius = std::max(g.radius, Vector3::Distance(p, g.centre));
}

// An array buffer refilled every frame (or pass); it grows but never shrinks.
struct StreamStorage {
  GLuint vbo = 0;
  size_t capacity = 0;

  void Fill(const void* data, size_t bytes, size_t minimum) {
    if (!vbo) glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) capacity = std::max({bytes, capacity * 2, minimum});
    // Orphaning the old storage lets the driver keep drawing from it meanwhile.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
  }
  void Release() {
    if (vbo) glDeleteBuffers(1, &vbo);
    *this = {};
  }
};

// Vertices refilled every frame, with their layout: positions, uvs and colours.
struct StreamBuffer {
  GLuint vao = 0;
  StreamStorage storage;

  void Create(int positionSize, GLsizei stride) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &storage.vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, storage.vbo);
    const size_t uv = size_t(positionSize) * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(uv + 2 * sizeof(float)));
    glBindVertexArray(0);
  }
  void Fill(const void* data, size_t bytes) {
    glBindVertexArray(vao);
    storage.Fill(data, bytes, 64 * 1024);
  }
  void Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    storage.Release();
    vao = 0;
  }
};

// What the mesh program reads per instance: one MeshRenderer's placement and
// colour. The normal matrix is worked out here, once per renderer, rather than
// per vertex.
struct MeshInstance {
  float model[16];
  float normalMatrix[9];
  float tint[4];
};
constexpr GLuint kModelAttribute = 4, kNormalMatrixAttribute = 8, kTintAttribute = 11;

// Only the placement, for the depth-only shadow program.
struct CasterInstance {
  float model[16];
};
static_assert(offsetof(CasterInstance, model) == offsetof(MeshInstance, model), "one binding serves both");

// What keeps meshes out of one draw: their geometry, the winding, and the
// uniforms the fragment shader branches on (which must stay the same across a
// draw for the texture look-ups to stay cheap). Colour and placement do not.
struct DrawKey {
  const GpuMesh* mesh = nullptr;
  uint32_t textureScaleBits = 0;  // compared by bits: exact, and NaN cannot upset the sort
  uint32_t layers = 0;            // the painted layers' surfaces, a byte each; 0 unless layered
  int surface = -1;               // layer of the surface textures, or -1
  bool layered = false;
  bool mirrored = false;          // a mirroring scale turns the winding round

  auto Tie() const { return std::tie(mesh, textureScaleBits, layers, surface, layered, mirrored); }
  bool operator==(const DrawKey& o) const { return Tie() == o.Tie(); }
  bool operator<(const DrawKey& o) const {
    // Addresses of unrelated objects are ordered only through std::less.
    if (mesh != o.mesh) return std::less<const GpuMesh*>()(mesh, o.mesh);
    return Tie() < o.Tie();
  }
};

// One mesh to draw this pass: its key and its place among the pass's instances,
// which is the order the renderers became live.
struct DrawItem {
  DrawKey key;
  uint32_t instance = 0;
  bool operator<(const DrawItem& o) const {
    if (!(key == o.key)) return key < o.key;
    return instance < o.instance;
  }
};

// One draw: `count` instances from `first` in the uploaded buffer; `order` is
// the place of its earliest member, so groups go out in the order their meshes
// would have been drawn one by one (equal depths resolve as before).
struct DrawGroup {
  DrawKey key;
  uint32_t items = 0;  // where its members start in the sorted items
  uint32_t first = 0, count = 0;
  uint32_t order = 0;
};

// Sorts `items` and gathers runs of one key into `groups`, ordered by their
// earliest member. std::sort (unlike stable_sort) needs no scratch memory.
void GroupItems(std::vector<DrawItem>& items, std::vector<DrawGroup>& groups) {
  groups.clear();
  std::sort(items.begin(), items.end());
  for (uint32_t i = 0; i < items.size(); ++i) {
    if (groups.empty() || !(items[i].key == groups.back().key)) {
      groups.push_back({items[i].key, i, 0, 0, items[i].instance});
    }
    ++groups.back().count;
  }
  std::sort(groups.begin(), groups.end(), [](const DrawGroup& a, const DrawGroup& b) { return a.order < b.order; });
}

// Per-instance records refilled every pass.
struct InstanceBuffer : StreamStorage {
  void Fill(const void* data, size_t bytes) { StreamStorage::Fill(data, bytes, 16 * 1024); }
};

// Binds a mesh's vertex array with its per-instance attributes read from
// `buffer`, starting at instance `first`: the lit program's whole MeshInstance,
// or only the model matrix of a CasterInstance (the others switched off).
void BindInstances(const GpuMesh& mesh, const InstanceBuffer& buffer, uint32_t first, bool lit) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  const GLsizei stride = lit ? sizeof(MeshInstance) : sizeof(CasterInstance);
  const size_t base = size_t(first) * size_t(stride);
  auto point = [stride, base](GLuint attribute, GLint floats, size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(attribute, 1);
  };
  // A matrix takes one attribute per column.
  for (GLuint i = 0; i < 4; ++i) point(kModelAttribute + i, 4, offsetof(MeshInstance, model) + 4 * i * sizeof(float));
  if (lit) {
    for (GLuint i = 0; i < 3; ++i)
      point(kNormalMatrixAttribute + i, 3, offsetof(MeshInstance, normalMatrix) + 3 * i * sizeof(float));
    point(kTintAttribute, 4, offsetof(MeshInstance, tint));
  } else {
    for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(kNormalMatrixAttribute + i);
    glDisableVertexAttribArray(kTintAttribute);
  }
}

// A sphere round a mesh's vertices once placed by `model`: its own sphere moved,
// and scaled by the longest axis.
struct Sphere {
  Vector3 centre;
  float radius = 0;
};
Sphere WorldBounds(const Matrix4x4& model, const GpuMesh& g) {
  const Vector3 c0{model.m[0], model.m[1], model.m[2]}, c1{model.m[4], model.m[5], model.m[6]},
      c2{model.m[8], model.m[9], model.m[10]};
  const Vector3 centre =
      Vector3{model.m[12], model.m[13], model.m[14]} + c0 * g.centre.x + c1 * g.centre.y + c2 * g.centre.z;
  const float scale = std::sqrt(std::max({c0.SqrMagnitude(), c1.SqrMagnitude(), c2.SqrMagnitude()}));
  return {centre, g.radius * scale};
}

// Rows arrive from the top; GL wants the bottom row first (v = 0 at the bottom).
GLuint MakeTexture(int width, int height, const uint8_t* rgba, bool smooth) {
  std::vector<uint8_t> flipped(size_t(width) * size_t(height) * 4);
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(rgba + size_t(height - 1 - y) * row, rgba + size_t(height - y) * row, flipped.data() + size_t(y) * row);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

std::vector<uint8_t> SoftDotPixels(int size) {
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
      const float f = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(f * f * (3 - 2 * f) * 255.0f + 0.5f);
    }
  return px;
}

// Every generated surface in one array texture, mipmapped and repeating: one
// binding serves every textured mesh and every terrain layer.
GLuint MakeSurfaceTextures() {
  constexpr int kLayers = kSurfaceTextureCount - 1, kSize = kSurfaceTextureSize;
  GLuint t = 0;
  glGenTextures(1, &t);
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, kLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int layer = 0; layer < kLayers; ++layer) {
    const std::vector<uint8_t> px = GenerateSurfaceTexture(SurfaceTexture(layer + 1), kSize);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // Bilinear within the nearer mip level: half the look-ups of blending two levels,
  // which a software GL feels on every ground pixel; the step between levels hardly shows.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glActiveTexture(GL_TEXTURE0);
  return t;
}

}  // namespace

// The six planes of a view-projection's frustum (OpenGL clip space), each as
// (normal, offset) with the inside where dot(normal, p) + offset >= 0.
struct Renderer::Frustum {
  float planes[6][4];
  explicit Frustum(const float* m) {
    // Rows of the column-major matrix.
    auto row = [m](int i, int j) { return m[j * 4 + i]; };
    for (int k = 0; k < 3; ++k)
      for (int side = 0; side < 2; ++side) {
        float* p = planes[k * 2 + side];
        const float sign = side == 0 ? 1.0f : -1.0f;
        for (int j = 0; j < 4; ++j) p[j] = row(3, j) + sign * row(k, j);
      }
  }
  bool SphereOutside(Vector3 c, float r) const {
    for (const auto& p : planes) {
      const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r * length) return true;
    }
    return false;
  }
};

struct Renderer::Gpu {
  GLuint meshProgram = 0, skyProgram = 0, spriteProgram = 0, emptyVao = 0;
  GLint meshViewProjection = -1, meshToSun = -1, meshSunColor = -1, meshAmbient = -1;
  GLint skyForward = -1, skyRight = -1, skyUp = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
  GLint meshSurface = -1, meshLayered = -1, meshLayers = -1, meshTexScale = -1, meshShadows = -1,
        meshShadowMatrix = -1, meshEye = -1, meshFogColor = -1, meshFog = -1, meshPointCount = -1, meshPoints = -1,
        meshPointColors = -1;
  GLint spriteMatrix = -1;
  // The mesh program's variants by feature bits (kShadowBit | kFogBit | kPointsBit),
  // linked when first wanted; meshProgram is the one in use.
  static constexpr int kShadowBit = 1, kFogBit = 2, kPointsBit = 4;
  GLuint meshVariants[8] = {};
  int meshVariant = -1;
  GLuint surfaces = 0;  // the generated surface textures, one array layer each (SurfaceTexture − 1)
  ShadowMap shadow;
  bool shadowsDrawn = false;  // this frame's map is ready to sample
  bool shadowsBroken = false;  // said once, then shadows stay off
  GpuMesh primitives[kPrimitiveMeshCount];
  GpuMeshCache<Mesh, GpuMesh> custom;
  StreamBuffer overlay, world;
  // The mesh passes' working lists, kept from frame to frame so that steady
  // frames allocate nothing: each MeshRenderer's world matrix (by its slot),
  // then per pass the meshes that are drawn, their groups and the instances in
  // group order as uploaded.
  std::vector<Matrix4x4> models;
  std::vector<MeshInstance> instances, uploaded;
  std::vector<CasterInstance> casters, uploadedCasters;
  std::vector<DrawItem> items;
  std::vector<DrawGroup> groups;
  InstanceBuffer meshInstances, casterInstances;

  ~Gpu() {
    for (GpuMesh& m : primitives) m.Release();
    custom.ReleaseAll();
    overlay.Release();
    world.Release();
    meshInstances.Release();
    casterInstances.Release();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (surfaces) glDeleteTextures(1, &surfaces);
    shadow.Release();
    for (GLuint p : meshVariants)
      if (p) glDeleteProgram(p);
    for (GLuint p : {skyProgram, spriteProgram})
      if (p) glDeleteProgram(p);
  }

  // Makes `bits`' variant of the mesh program current (linking it the first time)
  // and finds its uniforms; false, with the reason, when it does not build.
  bool UseMeshVariant(int bits, std::string& error) {
    if (bits == meshVariant && meshProgram) return true;
    GLuint& p = meshVariants[bits];
    if (!p) {
      std::string fragment = "#version 330 core\n";
      if (bits & kShadowBit) fragment += "#define SHADOWS\n";
      if (bits & kFogBit) fragment += "#define FOG\n";
      if (bits & kPointsBit) fragment += "#define POINT_LIGHTS\n";
      fragment += kMeshFragment;
      p = LinkProgram(kMeshVertex, fragment.c_str(), error);
      if (!p) return false;
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "uSurfaces"), kSurfaceUnit);
      glUniform1i(glGetUniformLocation(p, "uShadowMap"), kShadowUnit);
    }
    meshProgram = p;
    meshVariant = bits;
    auto loc = [p](const char* name) { return glGetUniformLocation(p, name); };
    meshViewProjection = loc("uViewProjection");
    meshToSun = loc("uToSun");
    meshSunColor = loc("uSunColor");
    meshAmbient = loc("uAmbient");
    meshSurface = loc("uSurface");
    meshLayered = loc("uLayered");
    meshLayers = loc("uLayers");
    meshTexScale = loc("uTexScale");
    meshShadows = loc("uShadows");
    meshShadowMatrix = loc("uShadowMatrix");
    meshEye = loc("uEye");
    meshFogColor = loc("uFogColor");
    meshFog = loc("uFog");
    meshPointCount = loc("uPointCount");
    meshPoints = loc("uPoints");
    meshPointColors = loc("uPointColors");
    return true;
  }

  // The GPU copy `mr` draws: its custom mesh or its primitive; nullptr when broken.
  const GpuMesh* Geometry(const MeshRenderer& mr) {
    return mr.mesh ? custom.For(mr.mesh, mr.GetNode().name, "mesh", Upload) : &primitives[static_cast<int>(mr.primitive)];
  }

  void SetSurface(const DrawKey& key) const {
    glUniform1i(meshSurface, key.surface);
    glUniform1i(meshLayered, key.layered ? 1 : 0);
    if (key.layered) {
      auto layer = [&key](int i) { return int((key.layers >> (8 * i)) & 0xff) - 1; };
      glUniform4i(meshLayers, layer(0), layer(1), layer(2), layer(3));
    }
    glUniform1f(meshTexScale, std::bit_cast<float>(key.textureScaleBits));
  }

  // Puts the instances of `groups` (gathered from `items`) into `uploaded` in
  // group order, setting each group's first instance, and fills `buffer`.
  template <class Instance>
  void UploadGroups(const std::vector<Instance>& gathered, std::vector<Instance>& uploaded, InstanceBuffer& buffer) {
    uploaded.clear();
    for (DrawGroup& g : groups) {
      g.first = uint32_t(uploaded.size());
      for (uint32_t k = g.items; k < g.items + g.count; ++k) uploaded.push_back(gathered[items[k].instance]);
    }
    if (!uploaded.empty()) buffer.Fill(uploaded.data(), uploaded.size() * sizeof(Instance));
  }

  void ForgetExpiredMeshes() { custom.ForgetExpired(); }
};

Renderer::Renderer(World& world)
    : world_(world),
      fonts_(std::make_unique<FontAtlas>(settings.fontPath, settings.boldFontPath)),
      overlay_(std::make_unique<Overlay2D>(fonts_.get(), &world)),
      world3d_(std::make_unique<WorldDrawList>(&world)) {
  overlay_->SetRecording(false);
  world3d_->SetRecording(false);
  textures_.resize(kFirstUserTexture);
  textures_[kWhiteTexture] = {1, 1, 0, true};
  textures_[kFontTexture] = {FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, true};
  textures_[kSoftDotTexture] = {64, 64, 0, true};
}

Renderer::~Renderer() { LetGoOfWindow(); }

void RenderSettings::Validate() {
  int size = 256;
  while (size * 2 <= shadowMapSize && size < 4096) size *= 2;
  shadowMapSize = size;
  if (!(shadowDistance >= 5)) shadowDistance = 5;
  if (!(fogStart >= 0)) fogStart = 0;
  fogDensity = fogDensity >= 0 ? std::min(fogDensity, 1.0f) : 0.0f;  // NaN reads as no fog
}

void Renderer::ReleaseGpu() {
  if (!gpu_) return;
  for (TextureInfo& t : textures_)
    if (t.glName) {
      glDeleteTextures(1, &t.glName);
      t.glName = 0;
    }
  skinnedPass_.reset();
  gpu_.reset();
  overlay_->SetRecording(false);
  world3d_->SetRecording(false);
}

void Renderer::LetGoOfWindow() {
  ReleaseGpu();
  if (window_) window_->RemoveCloseListener(closeListener_);
  window_ = nullptr;
  closeListener_ = 0;
}

bool Renderer::DrawInto(Window* window) {
  LetGoOfWindow();
  if (!window) return false;

  auto gpu = std::make_unique<Gpu>();
  std::string error;
  // Every feature on: if this builds, every variant does.
  constexpr int kAllFeatures = Gpu::kShadowBit | Gpu::kFogBit | Gpu::kPointsBit;
  if (gpu->UseMeshVariant(kAllFeatures, error)) gpu->skyProgram = LinkProgram(kSkyVertex, kSkyFragment, error);
  if (gpu->skyProgram) gpu->spriteProgram = LinkProgram(kSpriteVertex, kSpriteFragment, error);
  if (!gpu->spriteProgram) {
    Log::Error("Renderer: the shaders do not build on this system (" + error + "); running without drawing.");
    return false;
  }
  auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  gpu->skyForward = loc(gpu->skyProgram, "uForward");
  gpu->skyRight = loc(gpu->skyProgram, "uRight");
  gpu->skyUp = loc(gpu->skyProgram, "uUp");
  gpu->skyTop = loc(gpu->skyProgram, "uTop");
  gpu->skyHorizon = loc(gpu->skyProgram, "uHorizon");
  gpu->skyGround = loc(gpu->skyProgram, "uGround");
  gpu->spriteMatrix = loc(gpu->spriteProgram, "uMatrix");
  glUseProgram(gpu->spriteProgram);
  glUniform1i(loc(gpu->spriteProgram, "uTexture"), 0);

  auto skinned = std::make_unique<SkinnedMeshPass>();
  if (!skinned->Create(error)) {
    Log::Error("Renderer: the skinning shader does not build on this system (" + error + "); running without drawing.");
    return false;
  }
  skinnedPass_ = std::move(skinned);
  for (int k = 0; k < kPrimitiveMeshCount; ++k) Upload(Mesh::Primitive(PrimitiveMesh(k)), gpu->primitives[k]);
  gpu->overlay.Create(2, sizeof(OverlayVertex));
  gpu->world.Create(3, sizeof(WorldVertex));
  glGenVertexArrays(1, &gpu->emptyVao);
  gpu->surfaces = MakeSurfaceTextures();
  gpu_ = std::move(gpu);

  const uint8_t white[4] = {255, 255, 255, 255};
  textures_[kWhiteTexture].glName = MakeTexture(1, 1, white, false);
  const std::vector<uint8_t> dot = SoftDotPixels(64);
  textures_[kSoftDotTexture].glName = MakeTexture(64, 64, dot.data(), true);
  // Coverage only: read as white with the coverage in alpha.
  GLuint font = 0;
  glGenTextures(1, &font);
  glBindTexture(GL_TEXTURE_2D, font);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textures_[kFontTexture].glName = font;
  fonts_->MarkAllDirty();

  window_ = window;
  // The window may close first: free the GL objects while its context still exists.
  closeListener_ = window->AddCloseListener([this] {
    closeListener_ = 0;  // the window drops the entry itself
    window_ = nullptr;
    ReleaseGpu();
  });
  overlay_->SetRecording(true);
  world3d_->SetRecording(true);
  lastPollCount_ = window_->PollCount();
  Log::Info("Renderer: drawing with " + window_->GlDescription() + " at " + std::to_string(window_->DrawableWidth()) +
            " x " + std::to_string(window_->DrawableHeight()) + " pixels.");
  return true;
}

Vector2 Renderer::ScreenSize() const {
  if (window_) return {float(window_->DrawableWidth()), float(window_->DrawableHeight())};
  return {float(settings.headlessWidth), float(settings.headlessHeight)};
}

Camera* Renderer::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->GetNode().tag == "MainCamera") return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

Vector2 Renderer::MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
  return overlay_->MeasureText(utf8, style, wrapWidth);
}

// ---- textures -------------------------------------------------------------------------------------

TextureHandle Renderer::CreateTexture(int width, int height, const uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Error("Renderer: CreateTexture needs a positive size and pixels; got " + std::to_string(width) + " x " +
               std::to_string(height) + (rgba ? "" : " and no pixels") + ".");
    return TextureHandle::None();
  }
  uint32_t id = kFirstUserTexture;
  while (id < textures_.size() && textures_[id].used) ++id;
  if (id == textures_.size()) textures_.emplace_back();
  textures_[id] = {width, height, gpu_ ? MakeTexture(width, height, rgba, smooth) : 0u, true};
  return {id};
}

TextureHandle Renderer::LoadTexture(const std::string& path) {
  RgbaImage image;
  std::string error;
  if (!ReadPng(path, image, error)) {
    Log::Error("Renderer: " + error + "; the texture is left empty.");
    return TextureHandle::None();
  }
  return CreateTexture(image.width, image.height, image.rgba.data());
}

void Renderer::DestroyTexture(TextureHandle t) {
  if (t.id < kFirstUserTexture || t.id >= textures_.size() || !textures_[t.id].used) return;
  if (textures_[t.id].glName && gpu_) glDeleteTextures(1, &textures_[t.id].glName);
  textures_[t.id] = {};
}

Vector2 Renderer::TextureSize(TextureHandle t) const {
  if (t.IsNone() || t.id >= textures_.size() || !textures_[t.id].used) return {0, 0};
  return {float(textures_[t.id].width), float(textures_[t.id].height)};
}

void Renderer::BindTexture(TextureHandle t) {
  GLuint name = textures_[kWhiteTexture].glName;
  if (t.id < textures_.size() && textures_[t.id].used && textures_[t.id].glName) name = textures_[t.id].glName;
  glBindTexture(GL_TEXTURE_2D, name);
}

// ---- drawing ---------------------------------------------------------------------------------------

void Renderer::Render() {
  if (!gpu_) return;
  // A program without an input module still has to answer the window system.
  if (window_->PollCount() == lastPollCount_) window_->PollEvents();
  lastPollCount_ = window_->PollCount();
  const uint64_t frame = world_.Time().frameCount;
  if (overlay_->Frame() != frame) overlay_->Clear();
  if (world3d_->Frame() != frame) world3d_->Clear();
  if (pointLightFrame_ != frame) pointLightCount_ = 0;
  if (window_->IsMinimized()) return;
  DrawFrame();
  window_->SwapBuffers();
  // Custom meshes whose last owner is gone give their GPU copy back now and then.
  if ((++framesDrawn_ & 255) == 0) {
    gpu_->ForgetExpiredMeshes();
    skinnedPass_->ForgetExpiredMeshes();
  }
}

void Renderer::DrawFrame() {
  const int width = window_->DrawableWidth(), height = window_->DrawableHeight();
  if (width <= 0 || height <= 0) return;
  settings.Validate();
  stats_ = {};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE0);

  Camera* camera = MainCamera();
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const Color bg =
        camera->background == CameraBackground::SolidColor ? camera->backgroundColor : camera->skyHorizonColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = float(width) / float(height);
    const Matrix4x4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    // The sky goes after the opaque meshes, behind them in depth: only the pixels
    // nothing covers run its shader (on a software driver every pixel counts).
    PlaceMeshes();
    DrawShadowMap(*camera);
    SetShading(*camera);
    DrawMeshes(viewProjection.m, false);
    // Skinned figures are opaque: in the depth buffer before the sky and anything see-through.
    DrawSkinnedMeshes(viewProjection.m);
    if (camera->background == CameraBackground::SkyGradient) DrawSky(*camera, aspect);
    DrawMeshes(viewProjection.m, true);
    if (!world3d_->Empty()) DrawWorldList(*camera, viewProjection.m);
  }
  DrawOverlay(width, height);
  glBindVertexArray(0);
}

void Renderer::DrawSky(const Camera& camera, float aspect) {
  const Node& n = camera.GetNode();
  const float tanY = std::tan(camera.fieldOfView * Deg2Rad * 0.5f);
  const Vector3 f = n.Forward(), r = n.Right() * (tanY * aspect), u = n.Up() * tanY;
  // At the far plane: it passes only where the depth buffer still holds its clear value.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(gpu_->skyProgram);
  glUniform3f(gpu_->skyForward, f.x, f.y, f.z);
  glUniform3f(gpu_->skyRight, r.x, r.y, r.z);
  glUniform3f(gpu_->skyUp, u.x, u.y, u.z);
  const Color t = camera.skyTopColor, h = camera.skyHorizonColor, g = camera.skyGroundColor;
  glUniform3f(gpu_->skyTop, t.r, t.g, t.b);
  glUniform3f(gpu_->skyHorizon, h.r, h.g, h.b);
  glUniform3f(gpu_->skyGround, g.r, g.g, g.b);
  glBindVertexArray(gpu_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void Renderer::DrawShadowMap(const Camera& camera) {
  gpu_->shadowsDrawn = false;
  const DirectionalLight* sun = Sun();
  if (!settings.shadows || !sun || sun->intensity <= 0 || gpu_->shadowsBroken || meshes_.empty()) return;
  std::string error;
  if (!gpu_->shadow.Ensure(settings.shadowMapSize, error)) {
    Log::Error("Renderer: no shadows on this system (" + error + "); drawing without them.");
    gpu_->shadowsBroken = true;
    return;
  }
  const Node& eye = camera.GetNode();
  gpu_->shadow.Fit(eye.Position(), eye.Forward(), sun->GetNode().Rotation(), settings.shadowDistance);
  Gpu& gpu = *gpu_;
  // A caster wholly outside the map's box (beside it, or beyond its depth range)
  // puts nothing into it.
  const Frustum reach(gpu.shadow.LightViewProjection().m);
  gpu.casters.clear();
  gpu.items.clear();
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const MeshRenderer& mr = *meshes_[i];
    if (!mr.castShadows || mr.color.a < 1.0f) continue;
    const GpuMesh* g = gpu.Geometry(mr);
    if (!g) continue;
    const Matrix4x4& model = gpu.models[i];
    const Sphere bounds = WorldBounds(model, *g);
    if (reach.SphereOutside(bounds.centre, bounds.radius)) continue;
    DrawItem item;
    item.key.mesh = g;  // both faces drawn: the winding does not matter here
    item.instance = uint32_t(gpu.casters.size());
    gpu.items.push_back(item);
    CasterInstance& c = gpu.casters.emplace_back();
    std::copy(std::begin(model.m), std::end(model.m), c.model);
  }
  GroupItems(gpu.items, gpu.groups);
  gpu.UploadGroups(gpu.casters, gpu.uploadedCasters, gpu.casterInstances);
  gpu.shadow.Begin();
  for (const DrawGroup& group : gpu.groups) {
    BindInstances(*group.key.mesh, gpu.casterInstances, group.first, false);
    gpu.shadow.DrawCasters(group.key.mesh->vao, group.key.mesh->count, GLsizei(group.count));
    stats_.shadowCasters += int(group.count);
    ++stats_.drawCalls;
    if (group.count > 1) ++stats_.instancedGroups;
  }
  gpu_->shadow.End(window_->DrawableWidth(), window_->DrawableHeight());
  gpu_->shadowsDrawn = true;
}

void Renderer::SetShading(const Camera& camera) {
  const bool fogged = settings.fog && settings.fogDensity > 0;
  const int variant = (gpu_->shadowsDrawn ? Gpu::kShadowBit : 0) | (fogged ? Gpu::kFogBit : 0) |
                      (pointLightCount_ > 0 ? Gpu::kPointsBit : 0);
  std::string error;
  // The full variant was built at DrawInto, so the others build too; should one
  // not, the full one draws the same picture.
  if (!gpu_->UseMeshVariant(variant, error))
    gpu_->UseMeshVariant(Gpu::kShadowBit | Gpu::kFogBit | Gpu::kPointsBit, error);
  glUseProgram(gpu_->meshProgram);
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gpu_->surfaces);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, gpu_->shadowsDrawn ? gpu_->shadow.DepthTexture() : 0);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(gpu_->meshShadows, gpu_->shadowsDrawn ? 1 : 0);
  if (gpu_->shadowsDrawn)
    glUniformMatrix4fv(gpu_->meshShadowMatrix, 1, GL_FALSE, gpu_->shadow.LightViewProjection().m);
  const Vector3 eye = camera.GetNode().Position();
  glUniform3f(gpu_->meshEye, eye.x, eye.y, eye.z);
  // Far surfaces melt into what is behind them: the sky at the horizon, or the plain background.
  const Color fog =
      camera.background == CameraBackground::SkyGradient ? camera.skyHorizonColor : camera.backgroundColor;
  glUniform3f(gpu_->meshFogColor, fog.r, fog.g, fog.b);
  glUniform2f(gpu_->meshFog, settings.fogStart, settings.fog ? settings.fogDensity : 0.0f);
  const int points = pointLightCount_;
  float where[4 * kMaxPointLights], colors[3 * kMaxPointLights];
  for (int i = 0; i < points; ++i) {
    const PointLight& l = pointLights_[i];
    where[i * 4 + 0] = l.position.x, where[i * 4 + 1] = l.position.y, where[i * 4 + 2] = l.position.z;
    where[i * 4 + 3] = l.range;
    colors[i * 3 + 0] = l.color.r, colors[i * 3 + 1] = l.color.g, colors[i * 3 + 2] = l.color.b;
  }
  glUniform1i(gpu_->meshPointCount, points);
  if (points > 0) {
    glUniform4fv(gpu_->meshPoints, points, where);
    glUniform3fv(gpu_->meshPointColors, points, colors);
  }
}

void Renderer::AddPointLight(Vector3 position, Color color, float range) {
  if (!gpu_ || !(range > 0)) return;
  const uint64_t frame = world_.Time().frameCount;
  if (pointLightFrame_ != frame) {
    pointLightFrame_ = frame;
    pointLightCount_ = 0;
  }
  if (pointLightCount_ < kMaxPointLights) pointLights_[pointLightCount_++] = {position, color, range};
}

void Renderer::PlaceMeshes() {
  std::vector<Matrix4x4>& models = gpu_->models;
  models.resize(meshes_.size());
  for (size_t i = 0; i < meshes_.size(); ++i) models[i] = WorldMatrix(meshes_[i]->GetNode());
}

void Renderer::DrawMeshes(const float* viewProjection, bool translucent) {
  if (meshes_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our fronts wind clockwise on screen (see Mesh); the view matrix keeps that.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(gpu_->meshProgram);
  glUniformMatrix4fv(gpu_->meshViewProjection, 1, GL_FALSE, viewProjection);
  const Color a = settings.ambientColor;
  glUniform3f(gpu_->meshAmbient, a.r, a.g, a.b);
  const DirectionalLight* sun = Sun();
  const Vector3 toSun = sun ? -sun->GetNode().Forward() : Vector3::Up();
  const Color sunColor = sun ? sun->color : Color::Black();
  const float intensity = sun ? sun->intensity : 0.0f;
  glUniform3f(gpu_->meshToSun, toSun.x, toSun.y, toSun.z);
  glUniform3f(gpu_->meshSunColor, sunColor.r * intensity, sunColor.g * intensity, sunColor.b * intensity);
  const Frustum frustum(viewProjection);

  // Opaque meshes first (their pass); translucent ones (alpha below 1) after them and
  // the sky, blended over what is behind, both faces drawn and depth not written, so
  // a see-through wall is seen from inside and out and hides nothing.
  if (translucent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
  }
  Gpu& gpu = *gpu_;
  gpu.instances.clear();
  gpu.items.clear();
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const MeshRenderer& mr = *meshes_[i];
    if ((mr.color.a < 1.0f) != translucent) continue;
    const GpuMesh* g = gpu.Geometry(mr);
    if (!g) continue;
    const Matrix4x4& model = gpu.models[i];
    // Whatever lies wholly outside the view costs the driver nothing.
    const Sphere bounds = WorldBounds(model, *g);
    if (frustum.SphereOutside(bounds.centre, bounds.radius)) {
      ++stats_.culled;
      continue;
    }
    // Normals go through the inverse transpose, whose columns are these cross
    // products over the determinant; only its sign matters before normalising.
    const Vector3 c0{model.m[0], model.m[1], model.m[2]}, c1{model.m[4], model.m[5], model.m[6]},
        c2{model.m[8], model.m[9], model.m[10]};
    const Vector3 n0 = Vector3::Cross(c1, c2), n1 = Vector3::Cross(c2, c0), n2 = Vector3::Cross(c0, c1);
    const float det = Vector3::Dot(c0, n0);
    if (std::fabs(det) < 1e-12f) continue;  // flattened to nothing
    const float sign = det < 0 ? -1.0f : 1.0f;

    DrawItem item;
    item.key.mesh = g;
    item.key.mirrored = det < 0;
    item.key.surface = static_cast<int>(mr.surface) - 1;
    item.key.textureScaleBits = std::bit_cast<uint32_t>(mr.textureScale);
    item.key.layered = mr.mesh && !mr.mesh->layerWeights.empty() &&
                       std::any_of(mr.layerSurfaces.begin(), mr.layerSurfaces.end(),
                                   [](SurfaceTexture t) { return t != SurfaceTexture::None; });
    if (item.key.layered)
      for (size_t l = 0; l < 4; ++l) item.key.layers |= uint32_t(mr.layerSurfaces[l]) << (8 * l);
    item.instance = uint32_t(gpu.instances.size());
    gpu.items.push_back(item);

    MeshInstance& instance = gpu.instances.emplace_back();
    std::copy(std::begin(model.m), std::end(model.m), instance.model);
    const float normalMatrix[9] = {n0.x * sign, n0.y * sign, n0.z * sign, n1.x * sign, n1.y * sign,
                                   n1.z * sign, n2.x * sign, n2.y * sign, n2.z * sign};
    std::copy(std::begin(normalMatrix), std::end(normalMatrix), instance.normalMatrix);
    const float tint[4] = {mr.color.r, mr.color.g, mr.color.b, std::min(mr.color.a, 1.0f)};
    std::copy(std::begin(tint), std::end(tint), instance.tint);
  }
  if (translucent) {
    // One by one, in order: each blends over what the ones before it left.
    gpu.groups.clear();
    for (uint32_t i = 0; i < gpu.items.size(); ++i) gpu.groups.push_back({gpu.items[i].key, i, 0, 1, i});
  } else {
    GroupItems(gpu.items, gpu.groups);
  }
  gpu.UploadGroups(gpu.instances, gpu.uploaded, gpu.meshInstances);
  for (const DrawGroup& group : gpu.groups) {
    gpu.SetSurface(group.key);
    if (group.key.mirrored) glFrontFace(GL_CCW);
    BindInstances(*group.key.mesh, gpu.meshInstances, group.first, true);
    glDrawElementsInstanced(GL_TRIANGLES, group.key.mesh->count, GL_UNSIGNED_INT, nullptr, GLsizei(group.count));
    if (group.key.mirrored) glFrontFace(GL_CW);
    stats_.meshes += int(group.count);
    ++stats_.drawCalls;
    if (group.count > 1) ++stats_.instancedGroups;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawSkinnedMeshes(const float* viewProjection) {
  if (skinned_.empty()) return;
  const DirectionalLight* sun = Sun();
  const Vector3 toSun = sun ? -sun->GetNode().Forward() : Vector3::Up();
  const Color c = sun ? sun->color : Color::Black();
  const float k = sun ? sun->intensity : 0.0f;
  skinnedPass_->Draw(skinned_, viewProjection, toSun, {c.r * k, c.g * k, c.b * k}, settings.ambientColor, stats_);
}

void Renderer::DrawWorldList(const Camera& camera, const float* viewProjection) {
  const Node& n = camera.GetNode();
  world3d_->BuildGeometry(n.Position(), n.Right(), n.Up());
  const auto& vertices = world3d_->Vertices();
  if (vertices.empty()) return;
  gpu_->world.Fill(vertices.data(), vertices.size() * sizeof(WorldVertex));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glUseProgram(gpu_->spriteProgram);
  glUniformMatrix4fv(gpu_->spriteMatrix, 1, GL_FALSE, viewProjection);
  for (const WorldBatch& b : world3d_->Batches()) {
    if (b.blend == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindTexture(b.texture);
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  stats_.worldVertices = int(vertices.size());
}

void Renderer::DrawOverlay(int width, int height) {
  const auto& vertices = overlay_->Vertices();
  if (vertices.empty()) return;
  if (fonts_->Dirty()) {
    // Whole rows of the atlas: the rows between glyphs hold the clear padding.
    const int begin = fonts_->DirtyBegin(), end = fonts_->DirtyEnd();
    glBindTexture(GL_TEXTURE_2D, textures_[kFontTexture].glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, FontAtlas::kAtlasSize, end - begin, GL_RED, GL_UNSIGNED_BYTE,
                    fonts_->Pixels().data() + size_t(begin) * FontAtlas::kAtlasSize);
    fonts_->ClearDirty();
  }
  gpu_->overlay.Fill(vertices.data(), vertices.size() * sizeof(OverlayVertex));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(gpu_->spriteProgram);
  const Matrix4x4 pixels = Matrix4x4::Orthographic(0, float(width), 0, float(height), -1, 1);
  glUniformMatrix4fv(gpu_->spriteMatrix, 1, GL_FALSE, pixels.m);
  for (const OverlayBatch& b : overlay_->Batches()) {
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      const int x0 = int(std::floor(b.clip.x)), y0 = int(std::floor(b.clip.y));
      const int x1 = int(std::ceil(b.clip.XMax())), y1 = int(std::ceil(b.clip.YMax()));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    BindTexture(b.texture);
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  stats_.overlayVertices = int(vertices.size());
}

bool Renderer::Screenshot(const std::string& path) {
  if (!gpu_) {
    Log::Error("Renderer: no screenshot without a window (running headless); '" + path + "' was not written.");
    return false;
  }
  DrawFrame();
  const int width = window_->DrawableWidth(), height = window_->DrawableHeight();
  std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's first row is the bottom one; files start at the top.
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(raw.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row),
              raw.begin() + std::ptrdiff_t(size_t(height - y) * row), image.rgba.begin() + std::ptrdiff_t(size_t(y) * row));
  std::string error;
  if (!WritePng(path, image, error)) {
    Log::Error("Renderer: screenshot failed: " + error + ".");
    return false;
  }
  Log::Info("Renderer: screenshot written to '" + path + "'.");
  return true;
}

}  // namespace Engine
