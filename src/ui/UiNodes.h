/*
 * Declares typed node paths at compile time and gathers them into tables. In each namespace a
 * constant pairs a path with the kind of object or component expected there, `All` lists the
 * constants, and a table joins that list to an owner name, a template file and a root path.
 * Several tables share the main window's template and differ in their root, to which their paths
 * are relative. `UiTables` collects the tables at the end. A new constant has to be added to its
 * `All`, and a new table to `UiTables`, or a walk over them passes it by.
 */
#pragma once

// The nodes the main screen and the windows look up in their templates, one table per class.
// The classes look them up through these constants and `--check-content` walks the same tables
// over the templates, so a node moved or renamed in a template without the code fails the check.

#include "shell/TemplateNodes.h"

namespace game::nodes {

namespace main_window {
// `Root/Top`, `Root/Bottom` and `Root/FlyReward` return below as the roots of three other tables,
// so renaming one of these nodes means changing both places.
inline constexpr Node<platform::SceneObject> Top{"Root/Top"};
inline constexpr Node<platform::SceneObject> Bottom{"Root/Bottom"};
inline constexpr Node<platform::SceneObject> FlyReward{"Root/FlyReward"};
inline constexpr Node<platform::SceneObject> Guide{"Root/Guide"};
// Nodes of different types can share one array because each `Node<T>` is turned into a `NodeRef`.
// The array takes its length from the list.
inline constexpr NodeRef All[] = {Top, Bottom, FlyReward, Guide};
inline constexpr NodeTable Table{"MainWindow", "ui/Win_MainWindow.json", "", All};
}  // namespace main_window

namespace top_panel {
// Paths here continue from `Root/Top`: `btnMultiple/txtMultiple` stands for
// `Root/Top/btnMultiple/txtMultiple` in the template.
inline constexpr Node<platform::Button> Spin{"btnSpin"};
inline constexpr Node<platform::Button> NewFloor{"btnNewFloor"};
inline constexpr Node<platform::Button> Multiple{"btnMultiple"};
inline constexpr Node<platform::Text> MultipleText{"btnMultiple/txtMultiple"};
inline constexpr Node<platform::Button> Setting{"btnSetting"};
// The wait node and its text lie under the spin button, so renaming `btnSpin` in the template
// changes three paths here.
inline constexpr Node<platform::SceneObject> SpinWait{"btnSpin/wait"};
inline constexpr Node<platform::Text> SpinWaitText{"btnSpin/wait/txtWait"};
// These three children of `LeftPanel` are given as whole objects. Each is the root of a table
// further down: `CEOPanelProxy`, `TipPanelProxy` and `TimePanelProxy`.
inline constexpr Node<platform::SceneObject> CEO{"LeftPanel/CEO"};
inline constexpr Node<platform::SceneObject> Tip{"LeftPanel/Tip"};
inline constexpr Node<platform::SceneObject> TimeProgress{"LeftPanel/TimeProgress"};
inline constexpr Node<platform::SceneObject> Round{"Round"};
inline constexpr Node<platform::Text> RoundText{"Round/txtRound"};
inline constexpr NodeRef All[] = {Spin,    NewFloor,     Multiple,     MultipleText,
                                  Setting, SpinWait,     SpinWaitText, CEO,
                                  Tip,     TimeProgress, Round,        RoundText};
inline constexpr NodeTable Table{"TopPanelProxy", "ui/Win_MainWindow.json", "Root/Top", All};
}  // namespace top_panel

namespace bottom_panel {
inline constexpr Node<platform::Button> Shop{"btnShop"};
// The path says `btnMisson` while the constant says `Mission`. The path has to match the
// template's node name letter for letter, as do the two tip paths below.
inline constexpr Node<platform::Button> Mission{"btnMisson"};
inline constexpr Node<platform::SceneObject> MissionTip{"btnMisson/tip"};
inline constexpr Node<platform::Text> MissionTipText{"btnMisson/tip/Text"};
inline constexpr Node<platform::Button> Collect{"btnCollect"};
inline constexpr Node<platform::Text> CollectText{"btnCollect/txtGold"};
// Typed as an animator, so the component is expected on the `FX_box_ui` node itself.
inline constexpr Node<platform::Animator> CollectFx{"btnCollect/FX_box_ui"};
inline constexpr Node<platform::Button> Next{"btnNext"};
inline constexpr Node<platform::Button> Pre{"btnPre"};
inline constexpr Node<platform::Button> Portal{"btnPortal"};
inline constexpr Node<platform::Button> Upgrade{"btnUpgrade"};
inline constexpr Node<platform::Button> Achievement{"btnAchievement"};
// Same shape as the mission button: a `tip` child that holds a `Text` child.
inline constexpr Node<platform::SceneObject> AchievementTip{"btnAchievement/tip"};
inline constexpr Node<platform::Text> AchievementTipText{"btnAchievement/tip/Text"};
inline constexpr NodeRef All[] = {Shop,      Mission, MissionTip, MissionTipText, Collect,
                                  CollectText, CollectFx, Next, Pre, Portal, Upgrade,
                                  Achievement, AchievementTip, AchievementTipText};
inline constexpr NodeTable Table{"BottomPanelProxy", "ui/Win_MainWindow.json", "Root/Bottom",
                                 All};
}  // namespace bottom_panel

namespace tip_column {
// With the table's root this means `Root/Top/LeftPanel/Tip/tip`, which is in turn the root of the
// `tip_button` table.
inline constexpr Node<platform::SceneObject> Template{"tip"};
inline constexpr NodeRef All[] = {Template};
inline constexpr NodeTable Table{"TipPanelProxy", "ui/Win_MainWindow.json", "Root/Top/LeftPanel/Tip",
                                 All};
}  // namespace tip_column

namespace tip_button {
// These paths start inside a single tip item, so they fit any object with the same inner layout;
// the table applies them to the `tip` node of the template.
inline constexpr Node<platform::Button> Button{"BtnInformation"};
inline constexpr Node<platform::Image> Icon{"BtnInformation/Image"};
inline constexpr NodeRef All[] = {Button, Icon};
inline constexpr NodeTable Table{"TipBtnView", "ui/Win_MainWindow.json",
                                 "Root/Top/LeftPanel/Tip/tip", All};
}  // namespace tip_button

namespace ceo_column {
// The hire button lies under `Ceo00`, while the row template is its sibling `Ceo00 (1)`. The space
// and the bracketed number are part of that node's name.
inline constexpr Node<platform::Button> HireButton{"Ceo00/BtnCeo"};
inline constexpr Node<platform::SceneObject> Template{"Ceo00 (1)"};
inline constexpr NodeRef All[] = {HireButton, Template};
inline constexpr NodeTable Table{"CEOPanelProxy", "ui/Win_MainWindow.json", "Root/Top/LeftPanel/CEO",
                                 All};
}  // namespace ceo_column

namespace ceo_button {
// `BtnCeo` exists under `Ceo00` as well; the table's root is what selects the one under `Ceo00
// (1)`.
inline constexpr Node<platform::Button> Button{"BtnCeo"};
inline constexpr Node<platform::Image> Icon{"BtnCeo/Image"};
inline constexpr NodeRef All[] = {Button, Icon};
inline constexpr NodeTable Table{"CEOPanelBtnView", "ui/Win_MainWindow.json",
                                 "Root/Top/LeftPanel/CEO/Ceo00 (1)", All};
}  // namespace ceo_button

namespace time_column {
// Two siblings with the same inner nodes, which is why `time_view` below has a table for each.
inline constexpr Node<platform::SceneObject> AutoCollect{"AutoCollect"};
inline constexpr Node<platform::SceneObject> Boost{"Boost"};
inline constexpr NodeRef All[] = {AutoCollect, Boost};
inline constexpr NodeTable Table{"TimePanelProxy", "ui/Win_MainWindow.json",
                                 "Root/Top/LeftPanel/TimeProgress", All};
}  // namespace time_column

namespace time_view {
// One pair of paths serves both siblings: `Icon` means `TimeProgress/AutoCollect/Icon` under the
// first root and `TimeProgress/Boost/Icon` under the second.
inline constexpr Node<platform::Image> Icon{"Icon"};
inline constexpr Node<platform::Text> Text{"Text"};
inline constexpr NodeRef All[] = {Icon, Text};
inline constexpr NodeTable AutoCollectTable{"TimeProgressView", "ui/Win_MainWindow.json",
                                            "Root/Top/LeftPanel/TimeProgress/AutoCollect", All};
// Shares owner name, template and node list with the table above; only the root differs.
inline constexpr NodeTable BoostTable{"TimeProgressView", "ui/Win_MainWindow.json",
                                      "Root/Top/LeftPanel/TimeProgress/Boost", All};
}  // namespace time_view

namespace fly_reward {
inline constexpr Node<platform::Button> Button{"Button"};
// The `fly` node is a child of the button and is asked for as a transform.
inline constexpr Node<platform::Transform> Models{"Button/fly"};
inline constexpr NodeRef All[] = {Button, Models};
inline constexpr NodeTable Table{"FlyRewardProxy", "ui/Win_MainWindow.json", "Root/FlyReward",
                                 All};
}  // namespace fly_reward

namespace top_data {
// These paths belong to a template of their own. `Coin` and `Diamond` repeat the same three
// children: `Text`, `imgIcon` and `BtnAdd`.
inline constexpr Node<platform::Text> Cash{"Root/up/BG/Coin/Text"};
inline constexpr Node<platform::Text> Diamonds{"Root/up/BG/Diamond/Text"};
inline constexpr Node<platform::Image> CashIcon{"Root/up/BG/Coin/imgIcon"};
inline constexpr Node<platform::Image> DiamondIcon{"Root/up/BG/Diamond/imgIcon"};
inline constexpr Node<platform::Button> AddCash{"Root/up/BG/Coin/BtnAdd"};
inline constexpr Node<platform::Button> AddDiamonds{"Root/up/BG/Diamond/BtnAdd"};
inline constexpr Node<platform::Button> Close{"Root/up/btnClose"};
inline constexpr NodeRef All[] = {Cash, Diamonds, CashIcon, DiamondIcon, AddCash, AddDiamonds,
                                  Close};
inline constexpr NodeTable Table{"TopDataWindow", "ui/Win_TopDataWindow.json", "", All};
}  // namespace top_data

namespace fly_reward_window {
inline constexpr Node<platform::SceneObject> Panel{"Root/BG"};
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::Text> Title{"Root/BG/title"};
// The doubled name is a real level of the tree: a second `BG` lies inside the panel `Root/BG`.
inline constexpr Node<platform::Image> Icon{"Root/BG/BG/imgIcon"};
// The space and the `(1)` belong to the node's name and have to stay in the path.
inline constexpr Node<platform::Text> Desc{"Root/BG/Text (1)"};
inline constexpr Node<platform::Text> Reward{"Root/BG/BG/txtCount"};
inline constexpr Node<platform::Button> Collect{"Root/BG/btnCollect"};
inline constexpr Node<platform::Button> Boost{"Root/BG/btnBoost"};
inline constexpr Node<platform::Button> AutoCollect{"Root/BG/btnAutoCollect"};
inline constexpr NodeRef All[] = {Panel, Close, Title, Icon, Desc, Reward, Collect, Boost,
                                  AutoCollect};
inline constexpr NodeTable Table{"FlyRewardWindow", "ui/Win_FlyRewardWindow.json", "", All};
}  // namespace fly_reward_window

namespace msg_tip {
inline constexpr Node<platform::Text> Title{"Root/imgBG/txtTitle"};
// The animator sits on the parent of the title, so the title lies inside the animated object and
// the close button outside it.
inline constexpr Node<platform::Animator> Anim{"Root/imgBG"};
inline constexpr Node<platform::Button> Close{"Root/btnClose"};
inline constexpr NodeRef All[] = {Title, Anim, Close};
inline constexpr NodeTable Table{"MsgTipWindow", "ui/Win_MsgTipWindow.json", "", All};
}  // namespace msg_tip

// Thirteen namespaces give fourteen entries, because `time_view` adds two.
inline constexpr NodeTable UiTables[] = {
    main_window::Table, top_panel::Table,       bottom_panel::Table,  tip_column::Table,
    tip_button::Table,  ceo_column::Table,      ceo_button::Table,    time_column::Table,
    time_view::AutoCollectTable, time_view::BoostTable, fly_reward::Table, top_data::Table,
    fly_reward_window::Table, msg_tip::Table};

}  // namespace game::nodes
