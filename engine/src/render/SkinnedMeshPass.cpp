/*
 * Draws meshes bent by bones: the CPU builds one matrix per bone, and the vertex shader blends
 * four of them per vertex. Create has to succeed first, since Draw returns at once without a
 * program. Draw asks the mesh cache for each mesh's GPU copy, handing it Upload to fill one, then
 * sends the bone matrices and issues one draw call per renderer. The skin matrices lead straight
 * to world space, so no separate model matrix is sent.
 */
#include "render/SkinnedMeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Renderer.h"
#include "render/GlProgram.h"

namespace Engine {
namespace {

// Draw sends up to kMaxSkinBones matrices into uBones, so the array size here has to keep up with
// that constant. The attribute locations are the ones Upload points by number.
const char* kSkinVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uBones[32];
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 skin = aWeights.x * uBones[aBones.x] + aWeights.y * uBones[aBones.y] +
              aWeights.z * uBones[aBones.z] + aWeights.w * uBones[aBones.w];
  // Bones are rigid, so the skin matrix's rotation part turns normals too.
  vNormal = mat3(skin) * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * skin * vec4(aPosition, 1.0);
}
)";

// The normal is normalised again because blending bones and interpolating across a triangle both
// shorten it. Surfaces turned away from the sun keep the ambient term alone. uToSun has to be a
// unit vector for the dot product to be a cosine.
const char* kSkinFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  float lambert = max(dot(n, uToSun), 0.0);
  vec3 albedo = uColor.rgb * vColor.rgb;
  oColor = vec4(albedo * (uAmbient + uSunColor * lambert), 1.0);
}
)";

// Smooth normals when the mesh brings none, as the plain meshes do.
std::vector<Vector3> NormalsOf(const SkinnedMesh& mesh) {
  // An empty or wrongly sized list of normals falls through to the computed ones.
  if (mesh.normals.size() == mesh.vertices.size()) return mesh.normals;
  std::vector<Vector3> n(mesh.vertices.size());
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // The cross product is left unnormalised: its length is twice the triangle's area, so large
    // faces pull a shared vertex's normal harder than slivers do.
    const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vector3& v : n) v = v.Normalized();
  return n;
}

}  // namespace

// Clearing the names afterwards makes a second call harmless and lets Upload see a zero vao and
// generate new objects.
void SkinnedMeshPass::GpuMesh::Release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  *this = {};
}

bool SkinnedMeshPass::Create(std::string& error) {
  program_ = LinkProgram(kSkinVertex, kSkinFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  bones_ = glGetUniformLocation(program_, "uBones");
  color_ = glGetUniformLocation(program_, "uColor");
  toSun_ = glGetUniformLocation(program_, "uToSun");
  sunColor_ = glGetUniformLocation(program_, "uSunColor");
  ambient_ = glGetUniformLocation(program_, "uAmbient");
  return true;
}

// Both steps delete GL objects, so the context that made them has to be current when the pass is
// destroyed.
SkinnedMeshPass::~SkinnedMeshPass() {
  meshes_.ReleaseAll();
  if (program_) glDeleteProgram(program_);
}

// Interleaves the mesh into one vertex buffer with a stride of 14 * 4 + 4 = 60 bytes. The mesh
// needs one influence per vertex, as SkinnedMesh::Check demands, because influences are read
// without a bounds test; missing colours become white.
void SkinnedMeshPass::Upload(const SkinnedMesh& mesh, GpuMesh& g) {
  // Position, normal, colour, weights (14 floats), then four bone bytes.
  constexpr size_t kFloats = 14, kStride = kFloats * sizeof(float) + 4;
  const std::vector<Vector3> normals = NormalsOf(mesh);
  std::vector<unsigned char> data(mesh.vertices.size() * kStride);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3 p = mesh.vertices[i], n = normals[i];
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    const SkinnedMesh::Influence& inf = mesh.influences[i];
    const float f[kFloats] = {p.x, p.y, p.z, n.x,           n.y,           n.z,           c.r,
                              c.g, c.b, c.a, inf.weight[0], inf.weight[1], inf.weight[2], inf.weight[3]};
    unsigned char* out = data.data() + i * kStride;
    std::memcpy(out, f, sizeof f);
    std::memcpy(out + sizeof f, inf.bone, 4);
  }
  // A GpuMesh that already has its objects keeps them, and only their contents are replaced below.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array is bound first because it records the index buffer binding and the attribute
  // pointers that follow; Draw later binds nothing else.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(int)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = GLsizei(kStride);
  auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(6));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(10));
  glEnableVertexAttribArray(3);
  // The integer variant is required: the shader declares aBones as uvec4, and
  // glVertexAttribPointer would convert the bytes to floats. The bytes start after the 14 floats,
  // at offset 56.
  glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, at(kFloats));
  glBindVertexArray(0);
  g.count = GLsizei(mesh.indices.size());
}

void SkinnedMeshPass::ForgetExpiredMeshes() { meshes_.ForgetExpired(); }

void SkinnedMeshPass::Draw(const std::vector<SkinnedMeshRenderer*>& renderers, const float* viewProjection,
                           Vector3 toSun, Vector3 sunLight, Color ambient, RenderStats& stats) {
  if (renderers.empty() || !program_) return;
  // Sets the depth, culling and blending state this pass relies on, whatever was drawn before; it
  // is not restored afterwards. Front faces are clockwise.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection);
  glUniform3f(toSun_, toSun.x, toSun.y, toSun.z);
  glUniform3f(sunColor_, sunLight.x, sunLight.y, sunLight.z);
  glUniform3f(ambient_, ambient.r, ambient.g, ambient.b);
  for (SkinnedMeshRenderer* r : renderers) {
    if (!r->mesh) continue;
    const GpuMesh* g = meshes_.For(r->mesh, r->GetNode().name, "skinned mesh", Upload);
    if (!g) continue;
    // The clamp keeps the copy below inside matrices_, which has room for kMaxSkinBones matrices.
    const size_t count = std::min(r->mesh->bindPoses.size(), static_cast<size_t>(kMaxSkinBones));
    for (size_t b = 0; b < count; ++b) {
      const SkinnedMesh::BindPose& bind = r->mesh->bindPoses[b];
      // The inverse of the rigid bind pose: undo its move, then its turn.
      const Quaternion back = bind.rotation.Inverse();
      // A bind pose at (0, 2, 0) without rotation gives a move of (0, -2, 0), so a vertex at (0,
      // 3, 0) becomes (0, 1, 0) relative to its bone. The bone's world matrix then carries it to
      // where the bone is now.
      const Matrix4x4 inverseBind = Matrix4x4::TRS(back * (Vector3() - bind.position), back, Vector3(1, 1, 1));
      const Node* bone = b < r->bones.size() ? r->bones[b].Get() : nullptr;
      // A bone without a node gets the identity, which leaves its vertices at their mesh
      // coordinates, read as world coordinates.
      const Matrix4x4 skin = bone ? WorldMatrix(*bone) * inverseBind : Matrix4x4::Identity();
      std::memcpy(matrices_ + b * 16, skin.m, sizeof skin.m);
    }
    glUniformMatrix4fv(bones_, GLsizei(count), GL_FALSE, matrices_);
    glUniform4f(color_, r->color.r, r->color.g, r->color.b, 1.0f);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++stats.skinnedMeshes;
    ++stats.drawCalls;
  }
}

}  // namespace Engine
