/*
 * Turns GLSL text into linked GL programs and holds the vertex and fragment sources for meshes,
 * coloured geometry and the sky. BuildProgram puts the same prefix before both sources, compiles
 * each one, then links them; a failure at either stage is logged with the driver's text and comes
 * back as 0. Attribute locations are fixed in the sources, so the vertex arrays must use the same
 * numbers. The mesh and colour shaders share one fog formula, while the sky takes no vertex
 * attributes and builds its triangle from gl_VertexID.
 */
#include "engine/render/gl/gl_shaders.h"

#include <vector>

#include "engine/log/log.h"

namespace eng::gl {

// GLSL wants #version ahead of any other statement, so the sources carry none and this text has to
// go in front of them. The precision line is needed on ES, where fragment shaders have no default
// precision for floats; desktop GLSL accepts it too.
std::string ShaderPrefix(bool es) {
  return std::string(es ? "#version 300 es\n" : "#version 330 core\n") + "precision highp float;\n";
}

namespace {

// The info log of a shader or a program, read with its pair of GL calls.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint len = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &len);
  // The length GL reports includes the closing zero. At least one zeroed byte is kept, so an
  // object with no log gives an empty string.
  std::vector<char> info(size_t(len > 1 ? len : 1), '\0');
  getLog(object, len, nullptr, info.data());
  return info.data();
}

// The caller owns the returned shader object and must delete it.
GLuint Compile(const char* name, GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  // With null lengths GL reads up to the closing zero, and it copies the text before returning.
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log::Error(std::string("Render> shader ") + name +
               (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") +
               InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
    // The log belongs to the shader object, so it is read before this delete.
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// The caller owns the returned program. Both stages are compiled before either result is checked,
// so one run logs the errors of both.
GLuint BuildProgram(const char* name, const std::string& prefix, const char* vertex,
                    const char* fragment) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, prefix + vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, prefix + fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it: GL keeps it until the program goes, so from here on
  // deleting the program frees all three.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    log::Error(std::string("Render> shader ") + name +
               " (link): " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Meshes, drawn instanced: the model matrix and the normal matrix come per instance.
const char* const MeshVertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Soft lambert: half plain lambert, half wrapped, so the dark side keeps some shape.
const char* const MeshFragmentSource = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uLit;
uniform int uUseTex;
uniform sampler2D uTex;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
  vec4 base = uColor;
  if (uUseTex == 1) base *= texture(uTex, vUv);
  vec3 c = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = dot(n, uToLight);
    float wrap = clamp(d * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = mix(max(d, 0.0), wrap * wrap, 0.5);
    c = base.rgb * (uAmbient + uLightColor * diffuse);
  }
  c += uEmissive;
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorldPos - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  oColor = vec4(c, base.a);
}
)";

// Lines, particles, text and the 2D overlay: vertex colours, an optional texture.
const char* const ColorVertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorldPos = aPos;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const ColorFragmentSource = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
uniform int uUseTex;
uniform int uAlphaTex;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uUseTex == 1) {
    vec4 t = texture(uTex, vUv);
    if (uAlphaTex == 1) c.a *= t.a; else c *= t;
  }
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorldPos - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  oColor = c;
}
)";

// The sky: one triangle over the screen, coloured by the height of each pixel's view ray.
const char* const SkyVertexSource = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// In perspective the pixel is unprojected at both ends of the depth range, and the difference is
// its view ray. The blend runs from dir.y -0.02 to 0.4, so 0.19 is the even mix. Orthographic rays
// are parallel and would give a single colour, so there the height on screen drives the blend
// instead.
const char* const SkyFragmentSource = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uOrtho;
out vec4 oColor;
void main() {
  if (uOrtho == 1) {
    oColor = vec4(mix(uHorizon, uTop, clamp(vNdc.y * 0.5 + 0.5, 0.0, 1.0)), 1.0);
    return;
  }
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = smoothstep(-0.02, 0.4, dir.y);
  oColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

}  // namespace eng::gl
