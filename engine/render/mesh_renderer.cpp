/*
 * Submits the mesh and material to the pass with the object's current world matrix.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/object/scene_object.h"
#include "engine/render/render_frame.h"

namespace eng {

void MeshRenderer::Collect(CameraPass& pass) const {
  pass.AddMesh(mesh, material.get(), transform().WorldMatrix());
}

}  // namespace eng
