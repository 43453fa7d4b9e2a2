#pragma once
// The level editor's core: it opens the slot's level, moves the view with the cursor, hands
// the cursor to the selected tool kit, deletes in delete mode, keeps the undo history and the
// side file, and runs the commands of the editor's buttons and keys.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/config/item_info.h"
#include "src/editor/ed_live_ref.h"
#include "src/editor/ed_side_file.h"
#include "src/editor/edit_history.h"
#include "src/editor/i_ed_tool_kit.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_manager.h"

class IEdCursor;
class IEdCamera;
class IToolPanel;
class IEdSectionGen;
class IEdRouteCheck;
class IEdConfirm;
class EdTkFactory;
class IItemFactory;

class EdCore : public eng::Component {
public:
  // Set by the scene.
  eng::Ref<eng::ui::Text> textItemName;
  eng::Ref<eng::SceneObject> toolKitHUD;
  eng::Ref<eng::ui::Text> textCurStage;
  eng::Ref<eng::ui::Text> textCurStageSID;
  eng::Ref<eng::ui::Text> stageTime;
  std::string stageFileName;
  bool isCustomFileName = false;
  // Interactable only while there is something to undo / redo.
  eng::Ref<eng::ui::Button> undoButton;
  eng::Ref<eng::ui::Button> redoButton;
  // Shows delete mode; the Delete key flips both together.
  eng::Ref<eng::ui::Toggle> deleteToggle;

  // Found at start.
  EdLiveRef<IEdCursor> di_Cursor;
  EdLiveRef<IEdCamera> di_Camera;
  EdLiveRef<IToolPanel> di_ToolPanel;
  EdLiveRef<IEdSectionGen> di_SectionGen;
  EdLiveRef<EdTkFactory> di_TkFactory;
  EdLiveRef<IItemFactory> di_ItemFactory;
  // Optional.
  EdLiveRef<IEdRouteCheck> di_RouteCheck;
  EdLiveRef<IEdConfirm> di_Confirm;

  StageGroupManager groupManager;
  std::unique_ptr<IEdToolKit> curToolKit;
  std::shared_ptr<Stage> currStage;
  int32_t gridSize = 4;
  bool isDeleteMode = false;

  // The next start of the editor opens the side file of this level instead of the level
  // (the designer said yes to restoring it); cleared once used.
  static inline std::string restoreOnOpen;

  ~EdCore() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  // Sent into the background (where the system may end the app): the side file is written
  // at once if a write is waiting.
  void OnApplicationPause(bool paused) override;

  void OnCursorCangePos(const glm::vec3& pos);
  void OnSelectTool(const ItemInfo& info);
  void DelItem();

  void CMD_SaveStage();
  void CMD_StageNext();
  void CMD_StagePrev();
  void CMD_MainMenu();
  void CMD_ToggleDelMode(bool on);
  void CMD_CopySection();
  void CMD_PasteSection();
  void CMD_ClearSection();
  void CMD_Undo();
  void CMD_Redo();

  // "time: t:T  z: Z" (one decimal each), or "Finished  z: Z" past the finish.
  static std::string TimeLine(float snapZ, float realZ, float finishDist, float baseSpeed);
  // Changes not saved to the level file.
  bool IsDirty() const;
  EditHistory* history() const { return history_.get(); }
  EdSideFile* sideFile() const { return sideFile_.get(); }

private:
  void FindParts();
  void OpenStage();
  void RebuildGroups();
  // Closes the open changes into one step; on a change tells the others.
  void CommitStep();
  void LevelChanged();
  void MarkSaved();
  void SaveCompactAndStep(bool next);
  void ReadKeys();
  void RefreshButtons();
  void OnItemAdded(const ItemHandlerPtr& item);
  // Runs a change that may add many coins, then builds the coin groups once.
  template <class F>
  void Batch(F&& change);

  std::unique_ptr<EditHistory> history_;
  std::unique_ptr<EdSideFile> sideFile_;
  uint64_t savedState_ = 0;
  // Opened from the side file: unsaved whatever the history says.
  bool restoredUnsaved_ = false;
  bool batching_ = false;
};
