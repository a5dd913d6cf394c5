/*
 * Turns a pair of shader sources into a linked GL program and composes world matrices for nodes.
 * LinkProgram sends each source through CompileStage and stops at the first failure, deleting the
 * GL objects made so far and leaving the driver's log in `error`.
 */
#include "render/GlProgram.h"

#include "engine/core/Node.h"

namespace Engine {

namespace {

GLuint CompileStage(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[1024] = {};
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(s);
  return 0;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL keeps an attached shader alive until its program goes, so both can be given up here whether
  // or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[1024] = {};
  glGetProgramInfoLog(p, sizeof log, nullptr, log);
  error = log;
  glDeleteProgram(p);
  return 0;
}

Matrix4x4 WorldMatrix(const Node& n) {
  const Matrix4x4 local = Matrix4x4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
  // The parent stands on the left so that a point passes through the local transform first.
  return n.Parent() ? WorldMatrix(*n.Parent()) * local : local;
}

}  // namespace Engine
