/*
 * Picks a kit by the catalogue's tkit for an item and builds it around parts cloned into the
 * scene. Make clones a template and looks for the wanted interface on it; Create hands the
 * resulting pointers, null where that failed, to the kit's constructor. An id the catalogue lacks
 * gives an empty tkit and so ends in the same error as an unserved one.
 */
#include "src/editor/ed_tk_factory.h"

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/object/templates.h"
#include "src/config/conf_db.h"
#include "src/editor/ed_tk_hmove.h"
#include "src/editor/ed_tk_lazer.h"
#include "src/editor/ed_tk_simple.h"
#include "src/editor/ed_tk_wal_ball.h"

namespace {

// The root component of a fresh copy of the template that answers to I, or nullptr (logged).
template <class I>
I* Make(eng::Scene& scene, const char* name) {
  eng::SceneObject* obj = eng::Templates::Instantiate(name, scene);
  I* part = obj ? obj->GetComponent<I>() : nullptr;
  if (!part) {
    eng::log::Error(std::string("EdTkFactory> template unusable: ") + name);
    // The caller gets only nullptr and could not remove a clone that lacks the part, so it is
    // destroyed here.
    if (obj) scene.DestroyImmediate(*obj);
  }
  return part;
}

}  // namespace

std::unique_ptr<IEdToolKit> EdTkFactory::Create(const std::string& itemID, Stage& stage) {
  const ItemInfo* info = ConfDB::item.Find(itemID);
  const std::string tkit = info ? info->tkit : std::string();
  if (tkit == "simp")
    return std::make_unique<EdTkSimple>(itemID, Make<ITkSimpleHUD>(scene(), SimpleHUD), &stage);
  if (tkit == "hor_mover")
    return std::make_unique<EdTkHMove>(itemID, Make<IHMoveHUD>(scene(), HMoveHUD), &stage);
  // The order in which the two Make arguments run is unspecified, so nothing may depend on the
  // panel being cloned before the preview.
  if (tkit == "lazer_2p")
    return std::make_unique<EdTkLazer>(itemID, Make<ILazerHUD>(scene(), LazerHUD), &stage,
                                       Make<ILazer>(scene(), LazerPreview));
  if (tkit == "walk_ball")
    return std::make_unique<EdTkWalBall>(itemID, Make<IWalkBallHUD>(scene(), WalkBallHUD), &stage,
                                         Make<IWalkBall>(scene(), WalkBallPreview));
  eng::log::Error("EdTkFactory> ToolKit not found. " + itemID);
  return nullptr;
}
