#pragma once
// The renderer's shader programs. Sources are written to the GLSL that both OpenGL 3.3 core
// and OpenGL ES 3.0 accept; only the first line differs (see ShaderPrefix).
#include <string>

#include "engine/render/gl/gl_api.h"

namespace eng::gl {

// "#version 330 core" on desktop GL, "#version 300 es" on ES, plus default precision.
std::string ShaderPrefix(bool es);

// Compiles and links; 0 and a logged error when it fails.
GLuint BuildProgram(const char* name, const std::string& prefix, const char* vertex,
                    const char* fragment);

extern const char* const MeshVertexSource;
extern const char* const MeshFragmentSource;
extern const char* const ColorVertexSource;
extern const char* const ColorFragmentSource;
extern const char* const SkyVertexSource;
extern const char* const SkyFragmentSource;

}  // namespace eng::gl
