// Sections: GPU caches (meshes, textures); per-frame uploads (instances, dynamic geometry,
// the UI, all through the stream buffers); passes (sky and clear, opaque, transparent, 2D
// overlay); read-back. A frame waits for the one two back first (FrameFences).
#include "engine/render/gl/gl_renderer.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_frame_fences.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_stream_buffer.h"

namespace eng::gl {
namespace {

struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  uint64_t version = ~0ull;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture> owner;
  uint64_t version = ~0ull;
  GLuint id = 0;
};

// Per instance: model matrix, then the normal matrix as three columns.
struct Instance {
  float model[16];
  float normal[9];
};

// Where CPU-built vertices keep their position, uv and colour.
struct VertexLayout {
  GLsizei stride;
  GLint positionSize;
  size_t position, uv, color;
};
constexpr VertexLayout Layout3D{GLsizei(sizeof(Vertex3D)), 3, offsetof(Vertex3D, position),
                                offsetof(Vertex3D, uv), offsetof(Vertex3D, color)};
constexpr VertexLayout Layout2D{GLsizei(sizeof(Vertex2D)), 2, offsetof(Vertex2D, pos),
                                offsetof(Vertex2D, uv), offsetof(Vertex2D, color)};

// Each run of vertex data in the stream starts on a multiple of this (attribute offsets must
// be multiples of 4).
constexpr size_t StreamAlign = 16;

// A run of the frame's index stream, in indices.
struct IndexRange {
  size_t first = 0, count = 0;
};

// Where one camera pass's per-frame data lies in the stream buffers.
struct PassStream {
  size_t instanceOffset = 0;        // bytes into the vertex stream
  std::vector<IndexRange> batches;  // per batch of the pass
};

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj, color, emissive, lit, useTex, tex, toLight, lightColor, ambient, camPos, fogColor,
      fog;
};

struct ColorProgram {
  GLuint id = 0;
  GLint viewProj, useTex, alphaTex, tex, camPos, fogColor, fog;
};

struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, top, horizon, ortho;
};

void SetVec3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

struct GlRenderer::State {
  MeshProgram mesh;
  ColorProgram color;
  SkyProgram sky;
  GLuint emptyVao = 0;
  GLuint dynamicVao = 0, overlayVao = 0;
  FrameFences fences;
  // The frame's instances, batch vertices and UI vertices; batch and UI indices.
  StreamBuffer vertices{GL_ARRAY_BUFFER};
  StreamBuffer indices{GL_ELEMENT_ARRAY_BUFFER};
  std::vector<PassStream> passStreams;  // per camera pass of the frame
  size_t dynamicVertexOffset = 0, overlayVertexOffset = 0;
  size_t overlayFirstIndex = 0;
  std::vector<uint32_t> rebased;  // a batch's indices, moved onto the frame's vertices
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  long long frames = 0;
  // What is bound now, so a draw only changes what differs from the one before. Reset at
  // the start of each frame: someone else may have used the context in between.
  GLuint boundProgram = 0, boundVao = 0, boundTexture = 0;
  int cullOn = -1;                            // -1 unknown
  const Material* meshUniformsFor = nullptr;  // material whose values the mesh program holds
  bool meshUniformsFog = false;
  int lastWidth = 0, lastHeight = 0;

  // GPU caches.
  GpuMesh* UploadMesh(const MeshPtr& m);
  GLuint UploadTexture(const TexturePtr& t);
  void Purge();

  // Per-frame uploads.
  void StageFrame(const RenderFrame& frame);
  void StageInstances(const std::vector<DrawItem>& items);
  void StageBatches(const CameraPass& pass, PassStream& stream, uint32_t& baseVertex);
  void UploadStreams();
  void PointVertices(GLuint vao, const VertexLayout& layout, size_t offset);

  void DrawPass(const RenderFrame& frame, const CameraPass& pass, const PassStream& stream,
                bool first);
  void DrawSky(const CameraPass& pass);
  void DrawMeshRun(const CameraPass& pass, const std::vector<DrawItem>& items, size_t begin,
                   size_t end, size_t instanceOffset);
  void DrawBatch(const CameraPass& pass, const PassStream& stream, const DrawItem& item);
  void DrawOverlay(const RenderFrame& frame);
  void UseColorProgram(const glm::mat4& viewProj, const CameraPass* pass, bool fog);
  void BindTexture(GLint useLoc, GLuint tex);
  void PointInstances(size_t offset);
  void UseProgram(GLuint id);
  void BindVao(GLuint vao);
  void SetCull(bool on);
  void ForgetBindings();
};

// ---- GPU caches ----

GpuMesh* GlRenderer::State::UploadMesh(const MeshPtr& m) {
  GpuMesh& g = meshes[m.get()];
  bool same = !g.owner.expired() && g.owner.lock() == m;
  if (same && g.version == m->version) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    for (GLuint loc = 3; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
  glBindVertexArray(g.vao);
  boundVao = g.vao;
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)),
               m->vertices.data(), GL_STATIC_DRAW);
  // Indices past the end of the vertices would read outside the buffer: drop them.
  std::vector<uint32_t> safe;
  safe.reserve(m->indices.size());
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3)
    if (m->indices[t] < m->vertices.size() && m->indices[t + 1] < m->vertices.size() &&
        m->indices[t + 2] < m->vertices.size())
      safe.insert(safe.end(), m->indices.begin() + long(t), m->indices.begin() + long(t) + 3);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(safe.size() * sizeof(uint32_t)), safe.data(),
               GL_STATIC_DRAW);
  g.indexCount = GLsizei(safe.size());
  g.owner = m;
  g.version = m->version;
  return &g;
}

GLuint GlRenderer::State::UploadTexture(const TexturePtr& t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
    return 0;
  GpuTexture& g = textures[t.get()];
  bool same = !g.owner.expired() && g.owner.lock() == t;
  if (same && g.version == t->version) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  boundTexture = g.id;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up as they are, so v = 0 is the picture's top row, as the 2D list expects.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->rgba.data());
  GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.owner = t;
  g.version = t->version;
  return g.id;
}

void GlRenderer::State::Purge() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- creation ----

bool GlRenderer::ContextUsable(std::string& error) {
  if (!IsDesktopGl() || GlVersion() >= 33) return true;
  error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(GlVersion() / 10) + "." +
          std::to_string(GlVersion() % 10);
  return false;
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::shared_ptr<void> keepAlive) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->keepAlive_ = std::move(keepAlive);
  r->s_ = std::make_unique<State>();
  State& s = *r->s_;
  std::string prefix = ShaderPrefix(!IsDesktopGl());
  s.mesh.id = BuildProgram("mesh", prefix, MeshVertexSource, MeshFragmentSource);
  s.color.id = BuildProgram("color", prefix, ColorVertexSource, ColorFragmentSource);
  s.sky.id = BuildProgram("sky", prefix, SkyVertexSource, SkyFragmentSource);
  if (!s.mesh.id || !s.color.id || !s.sky.id) return nullptr;
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  GLuint m = s.mesh.id;
  s.mesh = {m,
            u(m, "uViewProj"),
            u(m, "uColor"),
            u(m, "uEmissive"),
            u(m, "uLit"),
            u(m, "uUseTex"),
            u(m, "uTex"),
            u(m, "uToLight"),
            u(m, "uLightColor"),
            u(m, "uAmbient"),
            u(m, "uCamPos"),
            u(m, "uFogColor"),
            u(m, "uFog")};
  GLuint c = s.color.id;
  s.color = {c,
             u(c, "uViewProj"),
             u(c, "uUseTex"),
             u(c, "uAlphaTex"),
             u(c, "uTex"),
             u(c, "uCamPos"),
             u(c, "uFogColor"),
             u(c, "uFog")};
  GLuint k = s.sky.id;
  s.sky = {k, u(k, "uInvViewProj"), u(k, "uTop"), u(k, "uHorizon"), u(k, "uOrtho")};

  glGenVertexArrays(1, &s.emptyVao);
  // Their buffers and offsets are set each frame, after the upload (PointVertices).
  for (GLuint* vao : {&s.dynamicVao, &s.overlayVao}) {
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
  }
  glBindVertexArray(0);
  log::Info(std::string("Render> OpenGL ") +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return r;
}

GlRenderer::~GlRenderer() {
  if (s_) {
    State& s = *s_;
    s.Purge();
    for (auto& [k, g] : s.meshes) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, g] : s.textures) glDeleteTextures(1, &g.id);
    GLuint vaos[] = {s.emptyVao, s.dynamicVao, s.overlayVao};
    glDeleteVertexArrays(3, vaos);
    for (GLuint p : {s.mesh.id, s.color.id, s.sky.id})
      if (p) glDeleteProgram(p);
  }
  // The context goes only after our objects.
  s_.reset();
  keepAlive_.reset();
}

// ---- the frame ----

void GlRenderer::Render(const RenderFrame& frame) {
  State& s = *s_;
  s.fences.BeginFrame();
  s.ForgetBindings();
  s.lastWidth = frame.screen.pixelWidth;
  s.lastHeight = frame.screen.pixelHeight;
  glViewport(0, 0, s.lastWidth, s.lastHeight);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  // All of the frame's data goes up before its first draw: a buffer written after a draw
  // that reads it would make the driver wait for that draw.
  s.StageFrame(frame);
  s.UploadStreams();
  for (size_t i = 0; i < frame.cameras.size(); ++i)
    s.DrawPass(frame, frame.cameras[i], s.passStreams[i], i == 0);
  s.DrawOverlay(frame);
  glBindVertexArray(0);
  s.boundVao = 0;
  if (++s.frames % 120 == 0) s.Purge();
  s.fences.EndFrame();
}

void GlRenderer::State::DrawSky(const CameraPass& pass) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  SetCull(false);
  UseProgram(sky.id);
  glm::mat4 inv = glm::inverse(pass.projection * pass.view);
  glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  SetVec3(sky.top, pass.skyTop);
  SetVec3(sky.horizon, pass.skyHorizon);
  glUniform1i(sky.ortho, pass.orthographic ? 1 : 0);
  BindVao(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// ---- per-frame uploads ----

void GlRenderer::State::StageFrame(const RenderFrame& frame) {
  vertices.Clear();
  indices.Clear();
  passStreams.resize(frame.cameras.size());
  // Instances of every pass, opaque then transparent, each pass's from its own offset.
  for (size_t p = 0; p < frame.cameras.size(); ++p) {
    passStreams[p].instanceOffset = vertices.Align(StreamAlign);
    StageInstances(frame.cameras[p].opaque);
    StageInstances(frame.cameras[p].transparent);
  }
  // Every pass's batches in one run of vertices, their indices moved onto it.
  dynamicVertexOffset = vertices.Align(StreamAlign);
  uint32_t baseVertex = 0;
  for (size_t p = 0; p < frame.cameras.size(); ++p)
    StageBatches(frame.cameras[p], passStreams[p], baseVertex);
  // The UI in a run of its own, its indices as the list has them.
  overlayVertexOffset = vertices.Align(StreamAlign);
  overlayFirstIndex = indices.size() / sizeof(uint32_t);
  if (const DrawList2D* list = frame.overlay) {
    vertices.Append(list->vertices);
    indices.Append(list->indices);
  }
}

void GlRenderer::State::StageInstances(const std::vector<DrawItem>& items) {
  for (const DrawItem& it : items) {
    if (!it.mesh) continue;
    Instance in;
    std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
    // The cofactor matrix is the inverse transpose times the determinant: the same
    // directions (the shader normalises) without a division, and finite when flat.
    glm::mat3 m(it.model);
    glm::mat3 n(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    if (glm::dot(m[0], n[0]) < 0) n = -n;
    std::memcpy(in.normal, glm::value_ptr(n), sizeof in.normal);
    vertices.Append(&in, sizeof in);
  }
}

void GlRenderer::State::StageBatches(const CameraPass& pass, PassStream& stream,
                                     uint32_t& baseVertex) {
  stream.batches.resize(pass.batches.size());
  for (size_t b = 0; b < pass.batches.size(); ++b) {
    const DynamicBatch& batch = pass.batches[b];
    rebased.clear();
    for (uint32_t i : batch.indices)
      if (i < batch.vertices.size()) rebased.push_back(baseVertex + i);
    stream.batches[b] = {indices.size() / sizeof(uint32_t), rebased.size()};
    indices.Append(rebased);
    vertices.Append(batch.vertices);
    baseVertex += uint32_t(batch.vertices.size());
  }
}

void GlRenderer::State::UploadStreams() {
  int slot = fences.slot();
  vertices.Upload(slot);
  BindVao(dynamicVao);
  indices.Upload(slot);
  PointVertices(dynamicVao, Layout3D, dynamicVertexOffset);
  PointVertices(overlayVao, Layout2D, overlayVertexOffset);
}

// Points a vertex array of CPU-built geometry at its run of this frame's streams.
void GlRenderer::State::PointVertices(GLuint vao, const VertexLayout& l, size_t offset) {
  BindVao(vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.buffer());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.buffer());
  glVertexAttribPointer(0, l.positionSize, GL_FLOAT, GL_FALSE, l.stride,
                        (void*)(offset + l.position));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, l.stride, (void*)(offset + l.uv));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, l.stride, (void*)(offset + l.color));
}

// ---- passes ----

void GlRenderer::State::BindTexture(GLint useLoc, GLuint tex) {
  glUniform1i(useLoc, tex ? 1 : 0);
  if (tex && tex != boundTexture) {
    glBindTexture(GL_TEXTURE_2D, tex);
    boundTexture = tex;
  }
}

void GlRenderer::State::UseProgram(GLuint id) {
  if (id == boundProgram) return;
  glUseProgram(id);
  boundProgram = id;
}

void GlRenderer::State::BindVao(GLuint vao) {
  if (vao == boundVao) return;
  glBindVertexArray(vao);
  boundVao = vao;
}

void GlRenderer::State::SetCull(bool on) {
  if (int(on) == cullOn) return;
  if (on)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  cullOn = on;
}

void GlRenderer::State::ForgetBindings() {
  boundProgram = boundVao = 0;
  cullOn = -1;
  meshUniformsFor = nullptr;
  glUseProgram(0);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  boundTexture = 0;
}

void GlRenderer::State::UseColorProgram(const glm::mat4& viewProj, const CameraPass* pass,
                                        bool fog) {
  UseProgram(color.id);
  glUniformMatrix4fv(color.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(color.tex, 0);
  if (pass) {
    glUniform3f(color.camPos, pass->position.x, pass->position.y, pass->position.z);
    SetVec3(color.fogColor, pass->fogColor);
  }
  glUniform3f(color.fog, pass ? pass->fogStart : 0, pass ? pass->fogEnd : 1,
              pass && pass->fog && fog ? 1.0f : 0.0f);
}

void GlRenderer::State::DrawPass(const RenderFrame& frame, const CameraPass& pass,
                                 const PassStream& stream, bool first) {
  switch (pass.clear) {
    case CameraClear::Sky:
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(pass);
      break;
    case CameraClear::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      if (first) glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glm::mat4 viewProj = pass.projection * pass.view;

  UseProgram(mesh.id);
  meshUniformsFor = nullptr;  // the fog range is the pass's
  glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(mesh.tex, 0);
  glm::vec3 toLight =
      frame.light.present ? -glm::normalize(frame.light.direction) : glm::vec3(0, 1, 0);
  glUniform3f(mesh.toLight, toLight.x, toLight.y, toLight.z);
  float li = frame.light.present ? frame.light.intensity : 0.0f;
  glUniform3f(mesh.lightColor, frame.light.color.r * li, frame.light.color.g * li,
              frame.light.color.b * li);
  // Without a light, lit surfaces show their own colour rather than going black.
  Color amb = frame.light.present ? frame.light.ambient : Color{1, 1, 1, 1};
  SetVec3(mesh.ambient, amb);
  glUniform3f(mesh.camPos, pass.position.x, pass.position.y, pass.position.z);
  SetVec3(mesh.fogColor, pass.fogColor);

  // Runs of the same mesh and material become one instanced draw; instances are drawn in
  // order, so the far-to-near order of the transparent list holds too.
  size_t inst = 0;
  auto drawRuns = [&](const auto& items) {
    for (size_t i = 0; i < items.size();) {
      const DrawItem& it = items[i];
      if (!it.mesh) {
        DrawBatch(pass, stream, it);
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < items.size() && items[j].mesh == it.mesh && items[j].material == it.material) ++j;
      UseProgram(mesh.id);
      DrawMeshRun(pass, items, i, j, stream.instanceOffset + inst * sizeof(Instance));
      inst += j - i;
      i = j;
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawRuns(pass.opaque);
  // Transparent: far to near, blended, depth tested but not written.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawRuns(pass.transparent);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::State::DrawMeshRun(const CameraPass& pass, const std::vector<DrawItem>& items,
                                    size_t begin, size_t end, size_t instanceOffset) {
  const DrawItem& it = items[begin];
  const Material& m = *it.material;
  GpuMesh* g = UploadMesh(it.mesh);
  if (!g || g->indexCount == 0) return;
  // A material's values are read each frame (they may change), but sent once per run of it.
  if (meshUniformsFor != &m) {
    glUniform4f(mesh.color, m.color.r, m.color.g, m.color.b, m.color.a);
    SetVec3(mesh.emissive, m.emissive);
    glUniform1i(mesh.lit, m.lit ? 1 : 0);
    bool fog = pass.fog && m.fog;
    if (meshUniformsFor == nullptr || fog != meshUniformsFog)
      glUniform3f(mesh.fog, pass.fogStart, pass.fogEnd, fog ? 1.0f : 0.0f);
    BindTexture(mesh.useTex, UploadTexture(m.texture));
    meshUniformsFor = &m;
    meshUniformsFog = fog;
  }
  SetCull(!m.doubleSided);
  BindVao(g->vao);
  PointInstances(instanceOffset);
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                          GLsizei(end - begin));
}

// Points the bound mesh's instance attributes at an instance in the vertex stream, `offset`
// bytes in.
void GlRenderer::State::PointInstances(size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, vertices.buffer());
  auto stride = GLsizei(sizeof(Instance));
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(offset + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)(offset + offsetof(Instance, normal) + c * 3 * sizeof(float)));
}

void GlRenderer::State::DrawBatch(const CameraPass& pass, const PassStream& stream,
                                  const DrawItem& item) {
  if (item.batch < 0 || size_t(item.batch) >= pass.batches.size()) return;
  const DynamicBatch& b = pass.batches[size_t(item.batch)];
  IndexRange range = stream.batches[size_t(item.batch)];
  if (range.count == 0) return;
  UseColorProgram(pass.projection * pass.view, &pass, b.fog);
  glUniform1i(color.alphaTex, b.alphaTexture ? 1 : 0);
  BindTexture(color.useTex, UploadTexture(b.texture));
  SetCull(false);
  BindVao(dynamicVao);
  glDrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                 (void*)(range.first * sizeof(uint32_t)));
}

void GlRenderer::State::DrawOverlay(const RenderFrame& frame) {
  const DrawList2D* list = frame.overlay;
  if (!list || list->indices.empty() || list->vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  SetCull(false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glm::mat4 proj =
      glm::ortho(0.0f, float(frame.screen.width), 0.0f, float(frame.screen.height), -1.0f, 1.0f);
  UseColorProgram(proj, nullptr, false);
  glUniform1i(color.alphaTex, 0);
  BindVao(overlayVao);
  for (const DrawCmd2D& cmd : list->commands) {
    if (cmd.indexCount == 0 || size_t(cmd.firstIndex) + cmd.indexCount > list->indices.size())
      continue;
    BindTexture(color.useTex, UploadTexture(cmd.texture));
    glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                   (void*)((overlayFirstIndex + cmd.firstIndex) * sizeof(uint32_t)));
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// ---- read-back ----

bool GlRenderer::ReadPixels(Image& out) {
  State& s = *s_;
  if (s.lastWidth <= 0 || s.lastHeight <= 0) return false;
  out.width = s.lastWidth;
  out.height = s.lastHeight;
  std::vector<uint8_t> raw(size_t(out.width) * size_t(out.height) * 4);
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.rgba.resize(raw.size());
  size_t row = size_t(out.width) * 4;
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgba[size_t(y) * row], &raw[size_t(out.height - 1 - y) * row], row);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace eng::gl
