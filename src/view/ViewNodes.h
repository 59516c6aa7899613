/*
 * Holds compile-time tables of node paths, each path with the type expected there. In each
 * namespace the constants feed an All array, and a Table joins that array to a class name, a
 * template pattern and the node the paths start from. ViewTables at the end gathers the tables of
 * the namespaces. A class passes a single constant to Need and gets a pointer of that constant's
 * type, so the lookup works without All; a new node has to be added there as well, and a new table
 * to ViewTables, to be part of the walk.
 */
#pragma once

// The nodes the world view looks up in its templates, one table per class. The classes look
// them up through these constants and `--check-content` walks the same tables over the
// templates, so a node moved or renamed in a template without the code fails the check.

#include "shell/TemplateNodes.h"

namespace game::nodes {

namespace factory_view {
inline constexpr Node<platform::Transform> Floors{"Floors"};
// The paths of Battery, Truck, Line, BuildPanel and CollectPanel appear again as the starting
// nodes of tables below, so a rename has to change both places.
inline constexpr Node<platform::SceneObject> Battery{"line03/battery"};
inline constexpr Node<platform::SceneObject> Truck{"truck"};
inline constexpr Node<platform::SceneObject> Line{"line03"};
inline constexpr Node<platform::SceneObject> BuildPanel{"FactoryUI"};
inline constexpr Node<platform::SceneObject> CollectPanel{"collectUI"};
// NodeRef accepts nodes of different types, so transforms and scene objects can share one array.
inline constexpr NodeRef All[] = {Floors, Battery, Truck, Line, BuildPanel, CollectPanel};
inline constexpr NodeTable Table{"FactoryView", "Prefab/Factory/Factory_*.json", "", All};
}  // namespace factory_view

namespace factory_ui {
inline constexpr Node<platform::Transform> Lock{"Lock"};
inline constexpr Node<platform::Button> BuildButton{"Lock/Sign/btnUpgrade"};
inline constexpr Node<platform::Text> BuildCost{"Lock/Sign/btnUpgrade/Text"};
// TimeLock begins the paths of nine constants, itself included, so renaming that node means
// editing nine strings; Lock begins three.
inline constexpr Node<platform::Transform> TimeLock{"TimeLock"};
inline constexpr Node<platform::Transform> Permit{"TimeLock/BuildingPermit"};
inline constexpr Node<platform::Button> PermitButton{"TimeLock/BuildingPermit/btnUpgrade"};
inline constexpr Node<platform::Text> PermitCost{"TimeLock/BuildingPermit/btnUpgrade/Text"};
inline constexpr Node<platform::Transform> Pending{"TimeLock/BuildingPermitPending"};
inline constexpr Node<platform::Text> PendingTime{"TimeLock/BuildingPermitPending/TextTime"};
inline constexpr Node<platform::Button> SkipAd{"TimeLock/BuildingPermitPending/btnSkip"};
inline constexpr Node<platform::Button> SkipDiamond{"TimeLock/BuildingPermitPending/btnDiamond"};
inline constexpr Node<platform::Text> SkipCost{"TimeLock/BuildingPermitPending/btnDiamond/Text"};
inline constexpr NodeRef All[] = {Lock,    BuildButton, BuildCost,   TimeLock, Permit,
                                  PermitButton, PermitCost, Pending, PendingTime, SkipAd,
                                  SkipDiamond,  SkipCost};
inline constexpr NodeTable Table{"FactoryUI", "Prefab/Factory/Factory_*.json", "FactoryUI", All};
}  // namespace factory_ui

namespace factory_collect_ui {
// Paths start below collectUI, so this one is collectUI/Canvas/txtEarn in the factory template.
inline constexpr Node<platform::Text> Earn{"Canvas/txtEarn"};
inline constexpr Node<platform::Text> Coin{"Canvas/txtCurCoin"};
inline constexpr Node<platform::RectTransform> Panel{"Canvas/Bg"};
inline constexpr NodeRef All[] = {Earn, Coin, Panel};
inline constexpr NodeTable Table{"FactoryCollectUI", "Prefab/Factory/Factory_*.json", "collectUI",
                                 All};
}  // namespace factory_collect_ui

namespace factory_truck {
// The box and both packs are children of car, so whatever moves car carries them along; the route
// points are its siblings and stay put.
inline constexpr Node<platform::Transform> Car{"car"};
inline constexpr Node<platform::Transform> Pack{"car/parent"};
inline constexpr Node<platform::Transform> Pack2{"car/parent2"};
inline constexpr Node<platform::Transform> Box{"car/box"};
inline constexpr Node<platform::Transform> Start{"startPoint"};
inline constexpr Node<platform::Transform> Target{"targetPoint"};
inline constexpr Node<platform::Transform> TurnStart{"turnStartPoint"};
inline constexpr Node<platform::Transform> TurnEnd{"turnEndPoint"};
inline constexpr Node<platform::Transform> End{"endPoint"};
inline constexpr NodeRef All[] = {Car, Pack, Pack2, Box, Start, Target, TurnStart, TurnEnd, End};
inline constexpr NodeTable Table{"FactoryTruck", "Prefab/Factory/Factory_*.json", "truck", All};
}  // namespace factory_truck

namespace factory_car {
// startPoint and endPoint are names in factory_truck too. That table starts from truck and this
// one from line03, so the same strings reach different nodes.
inline constexpr Node<platform::Transform> Start{"startPoint"};
inline constexpr Node<platform::Transform> Wait{"waitPoint"};
inline constexpr Node<platform::Transform> Target1{"targetPoint1"};
inline constexpr Node<platform::Transform> Target2{"targetPoint2"};
inline constexpr Node<platform::Transform> Target3{"targetPoint3"};
inline constexpr Node<platform::Transform> End{"endPoint"};
inline constexpr Node<platform::SceneObject> Roadblock2{"SM_Prop_Roadblock_02"};
inline constexpr Node<platform::SceneObject> Roadblock3{"SM_Prop_Roadblock_03"};
inline constexpr Node<platform::Transform> Chargers{"chargeElectric"};
inline constexpr Node<platform::Transform> Cars{"cars"};
inline constexpr NodeRef All[] = {Start,      Target1,    Target2,  Target3, Wait,
                                  End,        Roadblock2, Roadblock3, Chargers, Cars};
inline constexpr NodeTable Table{"FactoryCar", "Prefab/Factory/Factory_*.json", "line03", All};
}  // namespace factory_car

namespace car_skin {
inline constexpr Node<platform::Transform> Gauge{"CarUI"};
inline constexpr Node<platform::Image> GaugeFill{"CarUI/fillBg/fill"};
inline constexpr NodeRef All[] = {Gauge, GaugeFill};
// A second table for FactoryCar: these nodes lie in the car skin templates, and a table holds a
// single template pattern.
inline constexpr NodeTable Table{"FactoryCar", "Prefab/CarSkin/*.json", "", All};
}  // namespace car_skin

namespace factory_electric {
inline constexpr Node<platform::Transform> Pack{"battery_pack"};
inline constexpr Node<platform::Transform> Parent{"parent"};
inline constexpr Node<platform::Transform> Parent2{"parent2"};
inline constexpr NodeRef All[] = {Pack, Parent, Parent2};
inline constexpr NodeTable Table{"FactoryElectric", "Prefab/Factory/Factory_*.json",
                                 "line03/battery", All};
}  // namespace factory_electric

namespace floor_view {
// A node inside the floor template. FloorView hides it and takes the position of new earn labels
// from it; the labels themselves are pool objects with their own table, earn_label.
inline constexpr Node<platform::Animator> EarnAnim{"coinCount"};
inline constexpr Node<platform::Transform> AnimalPoint{"ChickenPoint"};
inline constexpr Node<platform::Transform> Start{"StartPoint"};
inline constexpr Node<platform::Transform> TurnStart{"TurnStartPoint"};
inline constexpr Node<platform::Transform> TurnEnd{"TurnEndPoint"};
inline constexpr Node<platform::Transform> Target{"TargetPoint"};
inline constexpr Node<platform::Transform> Products{"Products"};
// Both boxes and both step sets are listed although a floor uses one of each, so every floor
// template has to hold both, whatever factory it serves.
inline constexpr Node<platform::Transform> Box1{"road/battery_box/product1"};
inline constexpr Node<platform::Transform> Box2{"road/battery_box/product2"};
inline constexpr Node<platform::Transform> Steps1{"road/world01"};
inline constexpr Node<platform::Transform> Steps2{"road/world02"};
// The floor_ui table starts from this same path, and FloorUI is built on this object.
inline constexpr Node<platform::SceneObject> Panel{"road/productLineUI"};
inline constexpr Node<platform::Transform> Terrace{"Terrace"};
inline constexpr NodeRef All[] = {EarnAnim, AnimalPoint, Start, TurnStart, TurnEnd, Target,
                                  Products, Box1,        Box2,  Steps1,    Steps2,  Panel,
                                  Terrace};
inline constexpr NodeTable Table{"FloorView", "Prefab/Floor/Floor_*.json", "", All};
}  // namespace floor_view

namespace floor_ui {
// Upgrade and UpgradeImage share a path but not a type, because one node carries both a Button and
// an Image. The cost text and the coin effect lie below it.
inline constexpr Node<platform::Button> Upgrade{"btnUpgrade"};
inline constexpr Node<platform::Image> UpgradeImage{"btnUpgrade"};
inline constexpr Node<platform::Text> UpgradeCost{"btnUpgrade/Text"};
inline constexpr Node<platform::SceneObject> CoinFx{"btnUpgrade/FX_getCoin2/getcash"};
inline constexpr Node<platform::Image> FillBg{"fillBg"};
inline constexpr Node<platform::Image> Fill{"fillBg/fill"};
inline constexpr Node<platform::Image> Medal{"level/IconMedal"};
inline constexpr Node<platform::Text> Level{"level"};
inline constexpr Node<platform::Text> Income{"TextEfficiency"};
inline constexpr Node<platform::Transform> Stars{"stars"};
inline constexpr Node<platform::Button> Reset{"btnReset"};
inline constexpr NodeRef All[] = {Upgrade, UpgradeImage, UpgradeCost, CoinFx, FillBg, Fill,
                                  Medal,   Level,        Income,      Stars,  Reset};
inline constexpr NodeTable Table{"FloorUI", "Prefab/Floor/Floor_*.json", "road/productLineUI",
                                 All};
}  // namespace floor_ui

namespace earn_label {
// Awake looks this up on the label that FloorView::ShowEarn takes from the pool as "Particle",
// "coinCount".
inline constexpr Node<platform::Text> Text{"Label/Text (TMP)"};
inline constexpr NodeRef All[] = {Text};
inline constexpr NodeTable Table{"FxEarnProxy", "Prefab/Particle/coinCount.json", "", All};
}  // namespace earn_label

// Two entries name FactoryCar, so a class name alone does not identify a table. Being inline, the
// array is one object across the .cpp files that include this header.
inline constexpr NodeTable ViewTables[] = {
    factory_view::Table,     factory_ui::Table, factory_collect_ui::Table,
    factory_truck::Table,    factory_car::Table, car_skin::Table,
    factory_electric::Table, floor_view::Table, floor_ui::Table,
    earn_label::Table};

}  // namespace game::nodes
