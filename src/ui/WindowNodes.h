/*
 * Records at compile time where the interface templates keep the nodes that code needs, and which
 * component is expected at each path. A namespace pairs typed Node constants with an All array,
 * and a NodeTable ties that array to a class name, a template and a path inside it. A window's
 * nodes are spelled from the top of its template, while nodes of rows, tabs and panels are spelled
 * from the path their table carries, so one set of constants can serve several places.
 * WindowTables gathers tables from these namespaces into one list. The paths must agree with the
 * JSON templates, which the compiler cannot check.
 */
#pragma once

// The nodes the windows (and their rows) look up in their templates, one table per class; the
// main screen's and the first windows' are in UiNodes.h. A row's table sits at the template
// row's path in its window; rows are clones of it.

#include "shell/TemplateNodes.h"

namespace game::nodes {

// ---- achievements ----

namespace achievement_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
// achievement_row::Table is rooted at this path, so the constant has to be declared before that
// namespace. If the row moves in the template, changing the path here moves the row's own nodes
// with it.
inline constexpr Node<platform::SceneObject> Row{
    "Root/BG/achievementBg/Scroll/achievements/achievement"};
// List and Scroll name the same node but different components: the type argument tells
// RecyclingList from ScrollRect, the path does not. If the node moves, both constants have to
// change together.
inline constexpr Node<platform::RecyclingList> List{"Root/BG/achievementBg/Scroll"};
inline constexpr Node<platform::ScrollRect> Scroll{"Root/BG/achievementBg/Scroll"};
// Parent of CompleteTip and CompleteOK. It lies beside Root/BG, so it is not part of the branch
// that holds the list and the close button.
inline constexpr Node<platform::SceneObject> Complete{"Root/Complete"};
inline constexpr Node<platform::Text> CompleteTip{"Root/Complete/txtTip"};
inline constexpr Node<platform::Button> CompleteOK{"Root/Complete/btnOK"};
// NodeRef is the common element type that lets nodes of different components, such as a Button and
// a RecyclingList, stand in one array. A constant left out of the array can still be used by name
// but is not reached through the table.
inline constexpr NodeRef All[] = {Close, Row, List, Scroll, Complete, CompleteTip, CompleteOK};
inline constexpr NodeTable Table{"AchievementWindow", "ui/Win_AchievementWindow.json", "", All};
}  // namespace achievement_window

namespace achievement_row {
inline constexpr Node<platform::Text> Reward{"BG/Top/txtReward"};
inline constexpr Node<platform::Text> Desc{"BG/txtDesc"};
inline constexpr Node<platform::Text> FillText{"BG/fillBg/Text"};
inline constexpr Node<platform::Image> Fill{"BG/fillBg/fill"};
inline constexpr Node<platform::SceneObject> Done{"BG/imgComplete"};
inline constexpr Node<platform::Button> Collect{"BG/btnGet"};
// Lies inside the Collect button's node, so it belongs to the button's branch, while Done is a
// separate node directly under BG.
inline constexpr Node<platform::SceneObject> CollectLock{"BG/btnGet/unActive"};
inline constexpr NodeRef All[] = {Reward, Desc, FillText, Fill, Done, Collect, CollectLock};
// With the row's path as root, Reward stands for
// Root/BG/achievementBg/Scroll/achievements/achievement/BG/Top/txtReward in the window's template.
// In a clone the same relative path starts at the clone, which is why row constants leave out the
// part above the row.
inline constexpr NodeTable Table{"AchievementView", "ui/Win_AchievementWindow.json",
                                 achievement_window::Row.path, All};
}  // namespace achievement_row

// ---- research ----

namespace upgrade_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
// Common and Epic are the panels, and the two tab buttons lie beside them under BG. The panel
// paths become the roots of upgrade_panel's tables and the button paths those of upgrade_tab's, so
// these four strings also place the nodes listed there.
inline constexpr Node<platform::SceneObject> Common{"Root/BG/Common"};
inline constexpr Node<platform::Button> CommonTab{"Root/BG/btnCommon"};
inline constexpr Node<platform::SceneObject> Epic{"Root/BG/Epic"};
inline constexpr Node<platform::Button> EpicTab{"Root/BG/btnEpic"};
inline constexpr NodeRef All[] = {Close, Common, CommonTab, Epic, EpicTab};
inline constexpr NodeTable Table{"UpgradeWindow", "ui/Win_UpgradeWindow.json", "", All};
}  // namespace upgrade_window

namespace upgrade_panel {
// Relative to either panel, so one set of constants serves both. Scroll and List are two
// components on the one node.
inline constexpr Node<platform::ScrollRect> Scroll{"panel"};
inline constexpr Node<platform::RecyclingList> List{"panel"};
// Under the Common panel this comes to Root/BG/Common/panel/upgrades/upgrade, under the Epic one
// to Root/BG/Epic/panel/upgrades/upgrade. upgrade_row spells both out as literals, so a change
// here has to be repeated there.
inline constexpr Node<platform::SceneObject> Row{"panel/upgrades/upgrade"};
inline constexpr NodeRef All[] = {Scroll, List, Row};
// The two tables share All and differ only in their root, so a node added to the array has to
// exist under both panels.
inline constexpr NodeTable CommonTable{"UpgradePanelProxy", "ui/Win_UpgradeWindow.json",
                                       upgrade_window::Common.path, All};
inline constexpr NodeTable EpicTable{"UpgradePanelProxy", "ui/Win_UpgradeWindow.json",
                                     upgrade_window::Epic.path, All};
}  // namespace upgrade_panel

// On the tab's button.
namespace upgrade_tab {
// Both tab buttons hold their own pair of these: for the Common tab, Selected is at
// Root/BG/btnCommon/selected and Faded next to it.
inline constexpr Node<platform::SceneObject> Selected{"selected"};
inline constexpr Node<platform::SceneObject> Faded{"faded"};
inline constexpr NodeRef All[] = {Selected, Faded};
// Carries the same class name as upgrade_panel's tables: UpgradePanelProxy has nodes under its
// panel and under its tab button. The class name alone therefore does not identify one table; the
// root path is needed too.
inline constexpr NodeTable CommonTable{"UpgradePanelProxy", "ui/Win_UpgradeWindow.json",
                                       upgrade_window::CommonTab.path, All};
inline constexpr NodeTable EpicTable{"UpgradePanelProxy", "ui/Win_UpgradeWindow.json",
                                     upgrade_window::EpicTab.path, All};
}  // namespace upgrade_tab

namespace upgrade_row {
inline constexpr Node<platform::Image> Over{"BG/over"};
inline constexpr Node<platform::Image> Icon{"BG/icon"};
inline constexpr Node<platform::Text> Level{"BG/txtLv"};
inline constexpr Node<platform::Text> Name{"BG/txtName"};
inline constexpr Node<platform::Text> Desc{"BG/txtDesc"};
inline constexpr Node<platform::Image> Fill{"BG/fillBg/fill"};
inline constexpr Node<platform::Text> FillText{"BG/fillBg/Text"};
inline constexpr Node<platform::Button> Upgrade{"BG/Btns/btnUpgrade"};
// Two nodes of this row are called unactive: this one lies under the Upgrade button and is taken
// as a SceneObject, while Lock lies directly under the row and is taken as an Image. Only the full
// relative path tells them apart.
inline constexpr Node<platform::SceneObject> UpgradeLock{"BG/Btns/btnUpgrade/unactive"};
inline constexpr Node<platform::Text> Cost{"BG/Btns/btnUpgrade/txtCount"};
inline constexpr Node<platform::Image> Lock{"unactive"};
// A second button under the same Btns parent as Upgrade. Each has a text of its own inside it:
// FreeCount here, Cost there.
inline constexpr Node<platform::Button> Free{"BG/Btns/btnAds"};
inline constexpr Node<platform::Text> FreeCount{"BG/Btns/btnAds/Text"};
inline constexpr NodeRef All[] = {Over,    Icon,        Level, Name, Desc, Fill,     FillText,
                                  Upgrade, UpgradeLock, Cost,  Lock, Free, FreeCount};
// The root joins upgrade_window::Common.path and upgrade_panel::Row.path with a slash, written out
// by hand. If either of them changes, this string has to follow, or the row's nodes are sought in
// the wrong place.
inline constexpr NodeTable CommonTable{"UpgradeView", "ui/Win_UpgradeWindow.json",
                                       "Root/BG/Common/panel/upgrades/upgrade", All};
inline constexpr NodeTable EpicTable{"UpgradeView", "ui/Win_UpgradeWindow.json",
                                     "Root/BG/Epic/panel/upgrades/upgrade", All};
}  // namespace upgrade_row

// ---- CEOs ----

namespace ceo_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
// Root of ceo_hire's table. The button and the cost beneath it are listed there and not in this
// namespace's array.
inline constexpr Node<platform::SceneObject> Hire{"Root/BG/hire"};
inline constexpr Node<platform::SceneObject> Row{"Root/BG/CEOBG/CEOS/CEO"};
inline constexpr NodeRef All[] = {Close, Hire, Row};
inline constexpr NodeTable Table{"CEOWindow", "ui/Win_CEOWindow.json", "", All};
}  // namespace ceo_window

// Under the hire panel.
namespace ceo_hire {
// From the top of the template this is Root/BG/hire/btnHire. Cost is a label inside the button, so
// its path repeats the button's name.
inline constexpr Node<platform::Button> Button{"btnHire"};
inline constexpr Node<platform::Text> Cost{"btnHire/txtCount"};
inline constexpr NodeRef All[] = {Button, Cost};
// Shares the class name CEOWindow with ceo_window::Table, so that class has its nodes spread over
// two tables with different roots.
inline constexpr NodeTable Table{"CEOWindow", "ui/Win_CEOWindow.json", ceo_window::Hire.path, All};
}  // namespace ceo_hire

namespace ceo_row {
inline constexpr Node<platform::Image> Icon{"BG/icon"};
inline constexpr Node<platform::Text> Level{"BG/Text"};
// The texts are told apart only by the number in their node names: Level is Text, Title is Text
// (1) and Desc is Text (2). The space and the brackets are part of the name and have to be kept.
inline constexpr Node<platform::Text> Title{"BG/Text (1)"};
inline constexpr Node<platform::Text> Desc{"BG/Text (2)"};
inline constexpr Node<platform::Text> Cost{"BG/btnCollect/txtCount"};
inline constexpr Node<platform::Button> Upgrade{"BG/btnCollect"};
inline constexpr Node<platform::Image> Lock{"unactive"};
inline constexpr NodeRef All[] = {Icon, Level, Title, Desc, Cost, Upgrade, Lock};
inline constexpr NodeTable Table{"CEOView", "ui/Win_CEOWindow.json", ceo_window::Row.path, All};
}  // namespace ceo_row

namespace ceo_upgrade_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::Text> Title{"Root/BG/title"};
inline constexpr Node<platform::Image> Icon{"Root/BG/icon"};
// The numbers mean something else than in ceo_row: there Text (1) is the title, here it is the
// description, and the title has a node of its own. Paths cannot be carried over from one
// namespace to the other.
inline constexpr Node<platform::Text> Desc{"Root/BG/Text (1)"};
inline constexpr Node<platform::Text> SkillDesc{"Root/BG/Text (2)"};
// A button here, whereas ceo_window::Hire is the panel around one.
inline constexpr Node<platform::Button> Hire{"Root/BG/btnHire"};
inline constexpr Node<platform::Text> Cost{"Root/BG/btnHire/txtCount"};
inline constexpr NodeRef All[] = {Close, Title, Icon, Desc, SkillDesc, Hire, Cost};
inline constexpr NodeTable Table{"CEOUpgradeWindow", "ui/Win_CEOUpgradeWindow.json", "", All};
}  // namespace ceo_upgrade_window

// ---- missions ----

namespace mission_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::SceneObject> Row{"Root/BG/missions/mission"};
// Lies beside the missions container and not inside it, so it is not among the children that hold
// the mission rows.
inline constexpr Node<platform::SceneObject> More{"Root/BG/txtMore"};
inline constexpr NodeRef All[] = {Close, Row, More};
inline constexpr NodeTable Table{"MissionWindow", "ui/Win_MissionWindow.json", "", All};
}  // namespace mission_window

namespace mission_row {
// Taken as a RectTransform, which gives access to the card's layout rectangle. The other nodes of
// the row lie beneath this same BG node, so they belong to the card.
inline constexpr Node<platform::RectTransform> Card{"BG"};
inline constexpr Node<platform::Text> Desc{"BG/Text"};
inline constexpr Node<platform::Image> Fill{"BG/fillBg/fill"};
inline constexpr Node<platform::Text> Reward{"BG/btnCollect/txtCount"};
// Lies inside the Collect button, as the Reward label does. Progress is outside it, directly under
// the card.
inline constexpr Node<platform::SceneObject> CollectLock{"BG/btnCollect/btnCollectUnactive"};
inline constexpr Node<platform::Button> Collect{"BG/btnCollect"};
inline constexpr Node<platform::Text> Progress{"BG/txtProgress"};
inline constexpr NodeRef All[] = {Card, Desc, Fill, Reward, CollectLock, Collect, Progress};
inline constexpr NodeTable Table{"MissionView", "ui/Win_MissionWindow.json",
                                 mission_window::Row.path, All};
}  // namespace mission_row

// ---- shop ----

namespace shop_window {
// Common parent of the two groups below. Both group paths start with this one and are repeated in
// shop_card's roots, so renaming this node touches several strings.
inline constexpr Node<platform::RectTransform> Groups{"Root/Scroll/groups"};
inline constexpr Node<platform::SceneObject> TimeWarp{"Root/Scroll/groups/TimeWarp"};
inline constexpr Node<platform::SceneObject> Boost{"Root/Scroll/groups/Boost"};
inline constexpr NodeRef All[] = {Groups, TimeWarp, Boost};
inline constexpr NodeTable Table{"ShopWindow", "ui/Win_ShopWindow.json", "", All};
}  // namespace shop_window

namespace shop_group {
inline constexpr Node<platform::Text> Title{"title/Text"};
// A child of Plane, so copies of the card that are put under Plane become siblings of the template
// card.
inline constexpr Node<platform::SceneObject> Card{"plane/item"};
inline constexpr Node<platform::SceneObject> Plane{"plane"};
inline constexpr NodeRef All[] = {Title, Card, Plane};
// Both groups are expected to have the same inner structure, because the two tables share All.
// Title stands for Root/Scroll/groups/TimeWarp/title/Text here and for the matching node under
// Boost in the other table.
inline constexpr NodeTable TimeWarpTable{"ShopGroupView", "ui/Win_ShopWindow.json",
                                         shop_window::TimeWarp.path, All};
inline constexpr NodeTable BoostTable{"ShopGroupView", "ui/Win_ShopWindow.json",
                                      shop_window::Boost.path, All};
}  // namespace shop_group

namespace shop_card {
inline constexpr Node<platform::Text> Title{"BG/txtCount"};
inline constexpr Node<platform::Image> Icon{"BG/bg/icon (1)"};
inline constexpr Node<platform::Text> Mul{"BG/bg/txtMul"};
inline constexpr Node<platform::Button> Buy{"BG/btnBuy"};
inline constexpr Node<platform::Text> Cost{"BG/btnBuy/txtCount"};
inline constexpr NodeRef All[] = {Title, Icon, Mul, Buy, Cost};
// Joins shop_window::TimeWarp.path and shop_group::Card.path by hand. Renaming plane or item in
// the template means editing shop_group and both literals here.
inline constexpr NodeTable TimeWarpTable{"GroupItemView", "ui/Win_ShopWindow.json",
                                         "Root/Scroll/groups/TimeWarp/plane/item", All};
inline constexpr NodeTable BoostTable{"GroupItemView", "ui/Win_ShopWindow.json",
                                      "Root/Scroll/groups/Boost/plane/item", All};
}  // namespace shop_card

// ---- spin ----

namespace spin_window {
inline constexpr Node<platform::Button> Spin{"Root/BG/btnHire"};
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
// Parent of the sectors. spin_sector::Tables repeats this path as a literal in its eight roots, so
// a change here has to be made there as well.
inline constexpr Node<platform::Transform> Wheel{"Root/BG/spinBg"};
inline constexpr Node<platform::Text> SpinText{"Root/BG/btnHire/Text"};
// The same node as Spin, taken as its Image instead of its Button. SpinText and SpinIcon are
// children of that node.
inline constexpr Node<platform::Image> SpinImage{"Root/BG/btnHire"};
inline constexpr Node<platform::Image> SpinIcon{"Root/BG/btnHire/icon"};
inline constexpr NodeRef All[] = {Spin, Close, Wheel, SpinText, SpinImage, SpinIcon};
inline constexpr NodeTable Table{"SpinWindow", "ui/Win_SpinWindow.json", "", All};
}  // namespace spin_window

// Each child of the wheel is a sector.
namespace spin_sector {
inline constexpr Node<platform::Image> Icon{"Image"};
inline constexpr Node<platform::Text> Count{"Text"};
inline constexpr NodeRef All[] = {Icon, Count};
// The index starts at 0 while the node names start at 1: Tables[0] is rooted at Item 1 and
// Tables[7] at Item 8. Code that pairs an index with a node name has to allow for the shift.
inline constexpr NodeTable Tables[] = {
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 1", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 2", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 3", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 4", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 5", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 6", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 7", All},
    {"SpinView", "ui/Win_SpinWindow.json", "Root/BG/spinBg/Item 8", All}};
}  // namespace spin_sector

// ---- offline earnings, prestige, new world, new floor ----

namespace offline_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::Text> Count{"Root/BG/missionsBg/txtCount"};
inline constexpr Node<platform::Button> Ad{"Root/BG/btnAD"};
inline constexpr Node<platform::Button> Diamond{"Root/BG/btnDiamond"};
inline constexpr Node<platform::Text> Cost{"Root/BG/btnDiamond/txtCount"};
// The three Pays texts lie beside the buttons under BG, unlike Cost, which is inside the Diamond
// button. Only their names link them to Close, Ad and Diamond, so the template can move a button
// without its text.
inline constexpr Node<platform::Text> ClosePays{"Root/BG/txtClosePays"};
inline constexpr Node<platform::Text> AdPays{"Root/BG/txtAdPays"};
inline constexpr Node<platform::Text> DiamondPays{"Root/BG/txtDiamondPays"};
inline constexpr NodeRef All[] = {Close, Count, Ad, Diamond, Cost, ClosePays, AdPays, DiamondPays};
inline constexpr NodeTable Table{"OfflineWindow", "ui/Win_OfflineWindow.json", "", All};
}  // namespace offline_window

namespace reset_floor_window {
inline constexpr Node<platform::Text> CurStage{"Root/BG/txtCurStage"};
// The path runs through two nested nodes that are both named BG. CurStage lies under the outer
// one, while NextStage, Profit and Icon lie under the inner one, so the repeated part must stay.
inline constexpr Node<platform::Text> NextStage{"Root/BG/BG/txtNextStage"};
inline constexpr Node<platform::Text> Profit{"Root/BG/BG/txtProfit"};
inline constexpr Node<platform::Image> Icon{"Root/BG/BG/imgIcon"};
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
// The node is called btnAD and sits in a Buttons container, apart from Close. Search the template
// for the path, not for the constant's name.
inline constexpr Node<platform::Button> Reset{"Root/BG/Buttons/btnAD"};
inline constexpr NodeRef All[] = {CurStage, NextStage, Profit, Icon, Close, Reset};
inline constexpr NodeTable Table{"ResetFloorWindow", "ui/Win_ResetFloorWindow.json", "", All};
}  // namespace reset_floor_window

namespace new_world_window {
inline constexpr Node<platform::Text> Title{"Root/TopBG/title"};
inline constexpr Node<platform::Text> Desc{"Root/TopBG/Text"};
inline constexpr Node<platform::Button> Enter{"Root/TopBG/btnEnter"};
inline constexpr Node<platform::SceneObject> EnterLock{"Root/TopBG/btnEnter/unactive"};
inline constexpr Node<platform::Button> Close{"Root/TopBG/btnClose"};
// Root of new_world_point's table, which adds one node beneath it: Root/TopBG/point/pointBg/yes.
inline constexpr Node<platform::SceneObject> Point{"Root/TopBG/point/pointBg"};
inline constexpr NodeRef All[] = {Title, Desc, Enter, EnterLock, Close, Point};
inline constexpr NodeTable Table{"NewWorldWindow", "ui/Win_NewWorldWindow.json", "", All};
}  // namespace new_world_window

namespace new_world_point {
inline constexpr Node<platform::SceneObject> Yes{"yes"};
inline constexpr NodeRef All[] = {Yes};
inline constexpr NodeTable Table{"NewWorldPoint", "ui/Win_NewWorldWindow.json",
                                 new_world_window::Point.path, All};
}  // namespace new_world_point

namespace new_floor_window {
// Model and OK hang directly under Root, with no BG level in between.
inline constexpr Node<platform::Transform> Model{"Root/Model"};
inline constexpr Node<platform::Button> OK{"Root/btnOK"};
inline constexpr NodeRef All[] = {Model, OK};
inline constexpr NodeTable Table{"NewFloorWindow", "ui/Win_NewFloorWindow.json", "", All};
}  // namespace new_floor_window

// ---- tips ----

// What every tip window has.
namespace tip_window {
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::Button> OK{"Root/BG/btnOK"};
inline constexpr Node<platform::Text> Title{"Root/BG/title"};
inline constexpr Node<platform::Text> OKText{"Root/BG/btnOK/Text"};
inline constexpr Node<platform::Image> Icon{"Root/BG/icon"};
inline constexpr NodeRef All[] = {Close, OK, Title, OKText, Icon};
// The asterisk stands where the file names of the tip windows differ, as in
// Win_TipGuideWindow.json and Win_TipNewsWindow.json, so this is a pattern and not a file that can
// be opened by that name. A node added to All has to be present in each of those templates.
inline constexpr NodeTable Table{"TipInfoWindow", "ui/Win_Tip*Window.json", "", All};
}  // namespace tip_window

namespace tip_guide_window {
inline constexpr Node<platform::Text> Desc{"Root/BG/txtDesc"};
inline constexpr NodeRef All[] = {Desc};
inline constexpr NodeTable Table{"TipGuideWindow", "ui/Win_TipGuideWindow.json", "", All};
}  // namespace tip_guide_window

namespace tip_news_window {
// Not the same node as tip_window::Title: that one is Root/BG/title, this one Root/BG/txtTitle.
// The namespace decides which of the two is meant.
inline constexpr Node<platform::Text> Title{"Root/BG/txtTitle"};
inline constexpr Node<platform::Text> Desc{"Root/BG/txtDesc"};
inline constexpr NodeRef All[] = {Title, Desc};
inline constexpr NodeTable Table{"TipNewsWindow", "ui/Win_TipNewsWindow.json", "", All};
}  // namespace tip_news_window

namespace tip_gift_window {
inline constexpr Node<platform::Image> RewardIcon{"Root/BG/imgRewardIcon"};
// Lies inside the Count text's node and so goes with the number, whereas RewardIcon stands by
// itself under BG.
inline constexpr Node<platform::Image> CountIcon{"Root/BG/txtCount/Iamge"};
inline constexpr Node<platform::Text> Desc{"Root/BG/txtDesc"};
inline constexpr Node<platform::Text> Count{"Root/BG/txtCount"};
inline constexpr Node<platform::Button> Ad{"Root/BG/btnAD"};
// AdIcon and AdMul share the button's layout node, while AdReward lies directly under the button.
inline constexpr Node<platform::Image> AdIcon{"Root/BG/btnAD/layout/icon"};
inline constexpr Node<platform::Text> AdMul{"Root/BG/btnAD/layout/txtMul"};
inline constexpr Node<platform::Text> AdReward{"Root/BG/btnAD/txtCount"};
inline constexpr NodeRef All[] = {RewardIcon, CountIcon, Desc, Count, Ad, AdIcon, AdMul, AdReward};
inline constexpr NodeTable Table{"TipGiftWindow", "ui/Win_TipGiftWindow.json", "", All};
}  // namespace tip_gift_window

namespace gold_item_window {
// The node is named btnOK as in the tip windows, but it lies under Root and not under Root/BG, so
// tip_window::OK does not lead to it.
inline constexpr Node<platform::Button> Sell{"Root/btnOK"};
inline constexpr Node<platform::Text> Title{"Root/title/txtTitle"};
inline constexpr Node<platform::Text> Desc{"Root/txtTip"};
inline constexpr Node<platform::Text> Count{"Root/txtCount"};
inline constexpr Node<platform::Image> Icon{"Root/iconGold"};
inline constexpr NodeRef All[] = {Sell, Title, Desc, Count, Icon};
inline constexpr NodeTable Table{"GoldItemWindow", "ui/Win_GoldItemWindow.json", "", All};
}  // namespace gold_item_window

// ---- rate, sign-in ----

namespace rate_window {
inline constexpr Node<platform::Button> Yes{"Root/BG/btnYes"};
inline constexpr Node<platform::Button> No{"Root/BG/btnNo"};
inline constexpr NodeRef All[] = {Yes, No};
inline constexpr NodeTable Table{"RateWindow", "ui/Win_RateWindow.json", "", All};
}  // namespace rate_window

namespace sign_window {
// The paths of this window begin at panelDay and btnClose, without the leading Root that the other
// windows here have. Day is a child of Days, and its path is the root of sign_day's table.
inline constexpr Node<platform::SceneObject> Day{"panelDay/dayPrefab"};
inline constexpr Node<platform::Transform> Days{"panelDay"};
inline constexpr Node<platform::Button> Close{"btnClose"};
inline constexpr NodeRef All[] = {Day, Days, Close};
inline constexpr NodeTable Table{"SignWindow", "ui/Win_SignWindow.json", "", All};
}  // namespace sign_window

namespace sign_day {
// Got and Get are different nodes: Got is the imgGet object, Get is the btnCanGet button.
inline constexpr Node<platform::SceneObject> Got{"imgGet"};
inline constexpr Node<platform::Button> Get{"btnCanGet"};
inline constexpr Node<platform::SceneObject> Lock{"btnLock"};
inline constexpr Node<platform::Text> Day{"txtDay"};
inline constexpr Node<platform::Text> Reward{"txtReward"};
inline constexpr NodeRef All[] = {Got, Get, Lock, Day, Reward};
inline constexpr NodeTable Table{"SignItemView", "ui/Win_SignWindow.json", sign_window::Day.path,
                                 All};
}  // namespace sign_day

// ---- settings ----

namespace setting_window {
inline constexpr Node<platform::Button> Suffix{"Root/BG/Notation/btnSuffix"};
inline constexpr Node<platform::Button> Scientific{"Root/BG/Notation/btnScientific"};
inline constexpr Node<platform::Button> Engineering{"Root/BG/Notation/btnEngineering"};
// In the order of NumberNotation.
inline constexpr Node<platform::Button> Choices[] = {Suffix, Scientific, Engineering};
// The three switches end in the same node name, btnSwitch, and differ only in the parent: Music,
// Vibration or Battery.
inline constexpr Node<platform::Button> Music{"Root/BG/Music/btnSwitch"};
inline constexpr Node<platform::Button> Vibration{"Root/BG/Vibration/btnSwitch"};
inline constexpr Node<platform::Button> Battery{"Root/BG/Battery/btnSwitch"};
inline constexpr Node<platform::Button> Close{"Root/BG/btnClose"};
inline constexpr Node<platform::Button> OK{"Root/BG/btnOK"};
inline constexpr NodeRef All[] = {Suffix,    Scientific, Engineering, Music,
                                  Vibration, Battery,    Close,       OK};
inline constexpr NodeTable Table{"SettingWindow", "ui/Win_SettingWindow.json", "", All};
}  // namespace setting_window

// Under a notation choice's button.
namespace setting_choice {
inline constexpr Node<platform::SceneObject> On{"on"};
inline constexpr Node<platform::SceneObject> Tick{"tick"};
inline constexpr Node<platform::Text> Sample{"txtSample"};
inline constexpr Node<platform::Text> Name{"txtName"};
inline constexpr NodeRef All[] = {On, Tick, Sample, Name};
// Same order as setting_window::Choices, so one index picks a button there and the nodes beneath
// it here. Index 1 is Scientific in both, with its tick at Root/BG/Notation/btnScientific/tick.
// Reordering one array means reordering the other.
inline constexpr NodeTable Tables[] = {
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Suffix.path, All},
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Scientific.path, All},
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Engineering.path, All}};
}  // namespace setting_choice

// Under a switch's button.
namespace setting_switch {
inline constexpr Node<platform::SceneObject> Off{"off"};
inline constexpr Node<platform::Text> State{"Text"};
inline constexpr NodeRef All[] = {Off, State};
// Index 0 is Music, 1 is Vibration and 2 is Battery. setting_window has no array of switch buttons
// to match, so code that uses an index depends on the order given here.
inline constexpr NodeTable Tables[] = {
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Music.path, All},
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Vibration.path, All},
    {"SettingWindow", "ui/Win_SettingWindow.json", setting_window::Battery.path, All}};
}  // namespace setting_switch

// ---- ads ----

namespace ad_window {
inline constexpr Node<platform::Text> Placement{"Root/txtPlacement"};
inline constexpr Node<platform::Text> Countdown{"Root/txtCountdown"};
inline constexpr Node<platform::Text> Note{"Root/txtNote"};
inline constexpr Node<platform::Button> Close{"Root/btnClose"};
inline constexpr NodeRef All[] = {Placement, Countdown, Note, Close};
inline constexpr NodeTable Table{"AdWindow", "ui/Win_AdWindow.json", "", All};
}  // namespace ad_window

// ---- effects ----

namespace fx_coin {
inline constexpr Node<platform::Image> Icon{"imgIcon"};
inline constexpr NodeRef All[] = {Icon};
// The template is a particle prefab and not a window, so it lies outside ui/ and does not follow
// the Win_ naming.
inline constexpr NodeTable Table{"FxCoinProxy", "Prefab/Particle/FxFly.json", "", All};
}  // namespace fx_coin

// Puts tables of different classes side by side, so that code can walk them without naming each
// namespace. Tables kept in an array are entered one element at a time, because an array cannot
// initialise a single NodeTable; the spin sectors take eight entries this way.
inline constexpr NodeTable WindowTables[] = {
    achievement_window::Table, achievement_row::Table,
    upgrade_window::Table,     upgrade_panel::CommonTable,
    upgrade_panel::EpicTable,  upgrade_tab::CommonTable,
    upgrade_tab::EpicTable,    upgrade_row::CommonTable,
    upgrade_row::EpicTable,    ceo_window::Table,
    ceo_hire::Table,           ceo_row::Table,
    ceo_upgrade_window::Table, mission_window::Table,
    mission_row::Table,        shop_window::Table,
    shop_group::TimeWarpTable, shop_group::BoostTable,
    shop_card::TimeWarpTable,  shop_card::BoostTable,
    spin_window::Table,        spin_sector::Tables[0],
    spin_sector::Tables[1],    spin_sector::Tables[2],
    spin_sector::Tables[3],    spin_sector::Tables[4],
    spin_sector::Tables[5],    spin_sector::Tables[6],
    spin_sector::Tables[7],    offline_window::Table,
    reset_floor_window::Table, new_world_window::Table,
    new_world_point::Table,    new_floor_window::Table,
    tip_window::Table,         tip_guide_window::Table,
    tip_news_window::Table,    tip_gift_window::Table,
    gold_item_window::Table,   rate_window::Table,
    sign_window::Table,        sign_day::Table,
    setting_window::Table,     setting_choice::Tables[0],
    setting_choice::Tables[1], setting_choice::Tables[2],
    setting_switch::Tables[0], setting_switch::Tables[1],
    ad_window::Table,          fx_coin::Table};

}  // namespace game::nodes
