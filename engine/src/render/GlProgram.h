#pragma once
// What every drawing pass of the renderer needs from GL and the scene: a program
// linked from a vertex and a fragment source, and a node's world matrix. All
// calls need the renderer's GL context current.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <epoxy/gl.h>

#include <string>

#include "engine/render/Matrix4x4.h"

namespace Engine {

class Node;

/// The linked program, or 0 with the compiler's or linker's log in `error`.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

/// `node`'s local-to-world matrix, composed up its parents (one matrix per
/// ancestor: cheap for the shallow hierarchies that are drawn).
Matrix4x4 WorldMatrix(const Node& node);

}  // namespace Engine
