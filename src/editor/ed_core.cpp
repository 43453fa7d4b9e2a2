/*
 * Ties the editor's parts to one open stage. Start finds the parts, opens the stage and only then
 * binds the cursor and the tool panel, because their handlers use the stage. Cursor moves, tools
 * and commands change the stage during the frame; LateUpdate closes those changes into one undo
 * step and writes the side file when it is due. CommitStep is the common gate: a step that really
 * changed something reaches the route check, the side file and the undo buttons through
 * LevelChanged.
 */
#include "src/editor/ed_core.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/editor/ed_tk_factory.h"
#include "src/editor/i_ed_camera.h"
#include "src/editor/i_ed_confirm.h"
#include "src/editor/i_ed_cursor.h"
#include "src/editor/i_ed_route_check.h"
#include "src/editor/i_ed_section_gen.h"
#include "src/editor/i_tool_panel.h"
#include "src/online/net_cmd.h"
#include "src/stage/stage_manager.h"
#include "src/stage/stage_user_manager.h"
#include "src/startup/sys_core.h"

namespace {

using PosHandler = eng::Multicast<const glm::vec3&>::Handler;
using ToolHandler = eng::Multicast<const ItemInfo&>::Handler;
using AddHandler = eng::Multicast<const ItemHandlerPtr&>::Handler;

template <class I>
EdLiveRef<I> FindIn(const eng::Scene& scene) {
  return EdLiveRef<I>(scene.FindFirst<I>());
}

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

void SetText(const eng::Ref<eng::ui::Text>& t, const std::string& s) {
  if (auto* text = t.Get()) text->text = s;
}

}  // namespace

EdCore::~EdCore() {
  // Kits hold the stage; they go first.
  curToolKit.reset();
  history_.reset();
}

void EdCore::FindParts() {
  const eng::Scene& s = scene();
  di_Cursor = FindIn<IEdCursor>(s);
  di_Camera = FindIn<IEdCamera>(s);
  di_ToolPanel = FindIn<IToolPanel>(s);
  di_SectionGen = FindIn<IEdSectionGen>(s);
  di_TkFactory = FindIn<EdTkFactory>(s);
  di_ItemFactory = FindIn<IItemFactory>(s);
  di_RouteCheck = FindIn<IEdRouteCheck>(s);
  di_Confirm = FindIn<IEdConfirm>(s);
  // The route check and the confirm window are left out of this test because the editor works
  // without them. A missing part is only logged, so later code tests each reference before using
  // it.
  if (!di_Cursor || !di_Camera || !di_ToolPanel || !di_SectionGen || !di_TkFactory ||
      !di_ItemFactory)
    eng::log::Error(
        "EdCore> the editor scene lacks a part (cursor, camera, tool panel, walls, "
        "tool kit factory or item factory)");
}

void EdCore::Start() {
  SysCore::SetupFrameRateGlobal();
  FindParts();
  ConfDB::LoadConfigsAndSave();
  G::isEditMode = true;
  G::isRoundStarted = false;
  G::isPause = false;
  OpenStage();

  if (auto* cursor = di_Cursor.Get()) {
    if (auto* cam = di_Camera.Get()) cam->SetCursor(cursor);
    // The position is set before the handler is bound, so this announcement does not reach the
    // core. The grid size call below does: with gridSize 4 the cursor's snap step is 4 * 0.25 = 1
    // road unit.
    cursor->SetPos(currStage->cursorPos);
    cursor->onChangePos() += PosHandler::Bind<&EdCore::OnCursorCangePos>(*this);
    // Re-snaps and announces once more: the first view update comes through here.
    cursor->SetGridSize(static_cast<float>(gridSize));
  }
  if (auto* panel = di_ToolPanel.Get())
    panel->changeToolKit() += ToolHandler::Bind<&EdCore::OnSelectTool>(*this);
  if (auto* route = di_RouteCheck.Get()) route->Watch(*currStage);
  if (auto* toggle = deleteToggle.Get()) toggle->SetIsOnWithoutNotify(isDeleteMode);
  RefreshButtons();

  // A session that never saved left its level beside the file: offer it back.
  if (!restoredUnsaved_ && sideFile_->OffersRestore()) {
    if (auto* confirm = di_Confirm.Get()) {
      std::string level = currStage->stageFileName;
      confirm->Ask(
          Locale::Get("ed_restore_q"),
          [level] {
            restoreOnOpen = level;
            SceneLoader::Editor();
          },
          [this] { sideFile_->Remove(); });
    }
  }
}

void EdCore::OpenStage() {
  std::string file =
      isCustomFileName ? stageFileName + ".json" : StageUserManager::currStageFileName();
  IItemFactory* factory = di_ItemFactory.Get();
  sideFile_ = std::make_unique<EdSideFile>(file);
  std::optional<eng::Json> restored;
  if (restoreOnOpen == file) restored = sideFile_->Read();
  // Cleared even when the name did not match or the read gave nothing, so an old request cannot
  // act on a later opening.
  restoreOnOpen.clear();
  if (restored) {
    currStage = StageManager::__parser(std::move(*restored), file);
    currStage->SetItemFactory(factory);
    restoredUnsaved_ = true;
  } else {
    currStage = StageManager::Create(file, factory);
  }
  G::stageFileName = currStage->stageFileName;
  RebuildGroups();
  currStage->OnItemAdd += AddHandler::Bind<&EdCore::OnItemAdded>(*this);
  history_ = std::make_unique<EditHistory>(*currStage);
  // The state just opened is the baseline that IsDirty compares with. A restored level counts as
  // unsaved even in this state, through restoredUnsaved_.
  savedState_ = history_->StateId();
  SetText(textCurStage, std::to_string(StageUserManager::currLevel + 1));
  SetText(textCurStageSID, "SID: " + std::to_string(currStage->sid));
}

// Both parts hold handlers that point at this object, so they are unbound before it goes. Either
// part may already be gone, hence the checks.
void EdCore::OnDestroy() {
  if (auto* cursor = di_Cursor.Get())
    cursor->onChangePos() -= PosHandler::Bind<&EdCore::OnCursorCangePos>(*this);
  if (auto* panel = di_ToolPanel.Get())
    panel->changeToolKit() -= ToolHandler::Bind<&EdCore::OnSelectTool>(*this);
}

void EdCore::OnItemAdded(const ItemHandlerPtr& item) {
  // A command that adds many rebuilds once at its end.
  if (!batching_ && item && item->itemType == MAP_ITEM_TYPE::COIN) RebuildGroups();
}

// While the flag is set, OnItemAdded skips its own rebuild, so pasting 50 coins regroups once
// instead of 50 times. The final rebuild runs even if the change did nothing.
template <class F>
void EdCore::Batch(F&& change) {
  batching_ = true;
  change();
  batching_ = false;
  RebuildGroups();
}

void EdCore::RebuildGroups() { groupManager.GroupList(currStage->RebuildCoinList()); }

std::string EdCore::TimeLine(float snapZ, float realZ, float finishDist, float baseSpeed) {
  float t = snapZ / baseSpeed;
  // The total is measured to the finish rounded up to a multiple of 20. With finishDist 130 and
  // baseSpeed 10 that is 7 * 20 / 10 = 14.0, so snapZ 50 reads "time: 5.0:14.0" and "Finished"
  // appears only beyond z 140. baseSpeed must not be zero.
  float T = std::ceil(finishDist / 20) * 20 / baseSpeed;
  std::string line = T < t ? "Finished" : "time: " + OneDecimal(t) + ":" + OneDecimal(T);
  return line + "  z: " + std::to_string(static_cast<int>(realZ));
}

void EdCore::OnCursorCangePos(const glm::vec3& pos) {
  if (auto* walls = di_SectionGen.Get()) walls->SetTargetPos(pos);
  currStage->SetViewPoint(pos);
  if (curToolKit) curToolKit->SetCursorPos(pos);
  // In delete mode each announced cursor position erases what stands there, so dragging works as
  // an eraser.
  if (isDeleteMode) DelItem();
  float realZ = di_Cursor ? di_Cursor->GetRealPos().z : pos.z;
  SetText(stageTime, TimeLine(pos.z, realZ, currStage->finishDist(), ConfDB::bot.BaseSpeed));
}

void EdCore::DelItem() {
  if (!di_Cursor) return;
  glm::vec3 at = di_Cursor->GetSnapPos();
  // An empty place returns early, which spares a coin regrouping on each step of a drag. The
  // deletion is left open here for a later CommitStep to close.
  if (!currStage->IsPlaceBusy(at)) return;
  currStage->DeleteItemOnPos(at, false);
  RebuildGroups();
}

void EdCore::OnSelectTool(const ItemInfo& info) {
  if (curToolKit) curToolKit->DestroyIt();
  curToolKit.reset();
  if (auto* factory = di_TkFactory.Get()) curToolKit = factory->Create(info.id, *currStage);
  if (!curToolKit) return;
  // Selecting a tool does not move the cursor, so the new kit is told the position now instead of
  // at the next move.
  if (di_Cursor) curToolKit->SetCursorPos(di_Cursor->GetSnapPos());
  if (eng::SceneObject* panel = curToolKit->GetVControl())
    if (eng::SceneObject* hud = toolKitHUD.Get())
      panel->transform().SetParent(&hud->transform(), false);
  const ItemInfo* entry = ConfDB::item.Find(info.id);
  SetText(textItemName, entry ? entry->edname : info.edname);
}

// Compares history states instead of counting edits, so undoing back to the saved state makes the
// level clean again. Changes not yet closed into a step count as well.
bool EdCore::IsDirty() const {
  return restoredUnsaved_ || (history_ && history_->StateId() != savedState_) ||
         (history_ && history_->HasOpenChanges());
}

void EdCore::MarkSaved() {
  CommitStep();
  savedState_ = history_->StateId();
  restoredUnsaved_ = false;
  // Removal comes last because CommitStep may have just reported a change to the side file.
  sideFile_->Remove();
}

void EdCore::CMD_SaveStage() {
  CommitStep();
  eng::Json level = currStage->Export();
  // A failed write keeps the side file: the level is still to be had from there.
  if (FilesTool::SaveFile(currStage->stageFileName, level.dump(3))) MarkSaved();
  NetCmd::UploadUserMap(currStage->sid, currStage->ver, level);
  SceneLoader::Game();
}

void EdCore::SaveCompactAndStep(bool next) {
  CommitStep();
  int32_t before = StageUserManager::currLevel;
  std::optional<std::string> text = eng::CompactJson(currStage->Export());
  if (text && FilesTool::SaveFile(currStage->stageFileName, *text)) MarkSaved();
  if (next)
    StageUserManager::SelectNext();
  else
    StageUserManager::SelectPrev();
  // The level index stays the same when there is nowhere to step, and then the editor stays open.
  // Otherwise the scene is loaded again and its Start opens the newly selected slot.
  if (StageUserManager::currLevel != before) SceneLoader::Editor();
}

void EdCore::CMD_StageNext() { SaveCompactAndStep(true); }
void EdCore::CMD_StagePrev() { SaveCompactAndStep(false); }

void EdCore::CMD_MainMenu() {
  CommitStep();
  auto* confirm = di_Confirm.Get();
  if (!IsDirty()) {
    SceneLoader::Menu();
    return;
  }
  if (!confirm) {
    // Leaving by the menu discards what was not saved.
    sideFile_->Remove();
    SceneLoader::Menu();
    return;
  }
  // A second press while a question is open is ignored; otherwise the same question would queue up
  // behind it.
  if (confirm->IsOpen()) return;
  confirm->Ask(
      Locale::Get("ed_leave_q"),
      [this] {
        sideFile_->Remove();
        SceneLoader::Menu();
      },
      [] {});
}

void EdCore::CMD_ToggleDelMode(bool on) {
  isDeleteMode = on;
  // The toggle is set without notifying, so the Delete key can update its look without the change
  // coming back here as a second command.
  if (auto* toggle = deleteToggle.Get())
    if (toggle->isOn() != on) toggle->SetIsOnWithoutNotify(on);
  if (on) {
    // The item already under the cursor goes at once, without waiting for a move.
    DelItem();
    CommitStep();
  }
}

void EdCore::CMD_CopySection() {
  if (di_Cursor) currStage->CopySection(di_Cursor->GetSnapPos());
}

void EdCore::CMD_PasteSection() {
  if (!di_Cursor) return;
  // Closes earlier changes first so that undoing the paste does not take them along; the commit
  // after the batch makes the paste a step of its own.
  CommitStep();
  Batch([&] { currStage->PasteSection(di_Cursor->GetSnapPos()); });
  CommitStep();
}

void EdCore::CMD_ClearSection() {
  if (!di_Cursor) return;
  CommitStep();
  currStage->ClearSection(di_Cursor->GetSnapPos());
  RebuildGroups();
  CommitStep();
}

void EdCore::CMD_Undo() {
  bool done = false;
  Batch([&] { done = history_->Undo(); });
  // An undo moves through existing steps, so the listeners are told directly instead of through
  // CommitStep. Redo does the same.
  if (done) LevelChanged();
}

void EdCore::CMD_Redo() {
  bool done = false;
  Batch([&] { done = history_->Redo(); });
  if (done) LevelChanged();
}

void EdCore::CommitStep() {
  if (history_ && history_->Commit()) LevelChanged();
}

void EdCore::LevelChanged() {
  if (auto* route = di_RouteCheck.Get()) route->LevelChanged();
  // The side file is timed on the same G::time clock that LateUpdate passes to IsDue.
  sideFile_->Changed(G::time());
  RefreshButtons();
}

void EdCore::RefreshButtons() {
  if (auto* b = undoButton.Get()) b->interactable = history_->CanUndo();
  if (auto* b = redoButton.Get()) b->interactable = history_->CanRedo();
}

void EdCore::ReadKeys() {
  // An open question holds back all editor keys, so the level cannot change behind it.
  if (auto* confirm = di_Confirm.Get())
    if (confirm->IsOpen()) return;
  const eng::Input& in = eng::Input::Current();
  bool ctrl = in.GetKey("left ctrl") || in.GetKey("right ctrl");
  bool shift = in.GetKey("left shift") || in.GetKey("right shift");
  if (ctrl && in.GetKeyDown("z")) {
    if (shift)
      CMD_Redo();
    else
      CMD_Undo();
    return;
  }
  if (ctrl && in.GetKeyDown("y")) {
    CMD_Redo();
    return;
  }
  if (in.GetKeyDown("delete")) CMD_ToggleDelMode(!isDeleteMode);
  // Digits pressed with Ctrl select nothing. Without it, keys 1 to 9 map to tool indexes 0 to 8,
  // so "3" calls SelectTool(2).
  if (ctrl) return;
  if (auto* panel = di_ToolPanel.Get())
    for (int n = 1; n <= 9; ++n) {
      std::string digit = std::to_string(n);
      if (in.GetKeyDown(digit) || in.GetKeyDown("keypad " + digit)) panel->SelectTool(n - 1);
    }
}

void EdCore::Update() {
  if (!currStage) return;
  ReadKeys();
  // Movers move and balls roll; nothing collides in the editor.
  const UpdateData still{};
  float dt = G::deltaTime();
  // Items whose live object is gone are skipped.
  for (const ItemHandlerPtr& item : currStage->instancedItemList())
    if (IMapItem* live = item->go.Get()) live->XUpdate(dt, still);
}

void EdCore::LateUpdate() {
  if (!currStage) return;
  // What the kits and the cursor changed this frame is one step.
  CommitStep();
  double now = G::time();
  // The level is exported only when a write is due and there is something unsaved, which keeps
  // that work out of ordinary frames.
  if (sideFile_->IsDue(now)) {
    if (IsDirty())
      sideFile_->WriteIfDue(now, currStage->Export());
    else
      sideFile_->Remove();  // undone back to the saved level
  }
}

void EdCore::OnApplicationPause(bool paused) {
  if (!paused || !currStage) return;
  CommitStep();
  // Infinity as the current time makes a waiting write due at once, whatever delay remains. The
  // commit above comes first so that changes still open are counted.
  if (sideFile_->Pending() && IsDirty())
    sideFile_->WriteIfDue(std::numeric_limits<double>::infinity(), currStage->Export());
}
