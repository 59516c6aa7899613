/*
 * Takes a snapshot of the world view as JSON and offers it as a console command. BuildSceneDump
 * reads the live singletons for the factory views, the camera and the object pool, plus the active
 * scene, and changes none of their fields itself. Vec and CarDump turn positions and the car area
 * into JSON for it. The command handler passes the indented text to WriteToFileOrOut, and
 * SceneCommands hands out the command table. Many view pointers may be null, and the dump then
 * writes null, 0 or an empty string so that the key stays present.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameHost.h"
#include "app/StateDump.h"
#include "config/RefFloor.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "view/CameraViewMgr.h"
#include "view/FactoryViewMgr.h"

namespace game {
namespace {

nlohmann::json Vec(const glm::vec3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json CarDump(const FactoryCar& car) {
    nlohmann::json bays = nlohmann::json::array();
    for (int b = 0; b < car.BayCount(); ++b) {
        nlohmann::json bay = {{"taken", car.park[b][0]}, {"charging", car.park[b][1]}};
        // The images sit one index ahead of the bays: bay 0 reads imgElectric[1], bay 1 reads
        // imgElectric[2]. A bay without an image gets no "charge" key at all, so readers must not
        // count on it.
        if (car.imgElectric[b + 1]) bay["charge"] = car.imgElectric[b + 1]->fillAmount;
        bays.push_back(bay);
    }
    int barriers = 0;
    // Counts the barriers that are switched on; null entries count as 0.
    for (auto* r : car.Roadblock) barriers += r && r->activeSelf() ? 1 : 0;
    return {{"bays", bays},
            {"barriers", barriers},
            {"moving", car.waitIn},
            {"leavingPhase", car.isParkLot},
            {"passing", car.carIn[0] != nullptr}};
}

}  // namespace

// The world view's state: the factory shown, its floors, truck, conveyor, cars and camera.
nlohmann::json BuildSceneDump() {
    nlohmann::json j;
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    FactoryView* view = mgr.current();
    j["factoryViews"] = mgr.views().size();
    // With no factory shown, "current" is an explicit null, while the camera, pool and object
    // count below are still written.
    if (!view) {
        j["current"] = nullptr;
    } else {
        nlohmann::json cur;
        cur["factory"] = view->factoryInfo ? view->factoryInfo->FactoryID : 0;
        cur["position"] = Vec(view->Trans->position());
        nlohmann::json floors = nlohmann::json::array();
        for (const auto& [id, fv] : view->floorViews()) {
            // "z" is local to the floor's parent, unlike the factory's "position" above, so the
            // two can't be compared directly.
            nlohmann::json f = {{"floor", id},
                                {"level", fv->floorInfo ? fv->floorInfo->Level() : 0},
                                {"z", fv->Trans->localPosition().z},
                                {"productsInFlight", fv->ProductsInFlight()},
                                {"productViews", fv->ProductViewCount()},
                                {"packed", fv->PackedCount()},
                                {"earnLabels", fv->EarnLabelCount()},
                                {"animal", fv->animal ? fv->animal->name() : std::string()}};
            floors.push_back(f);
        }
        cur["floors"] = floors;
        cur["idleFloorViews"] = view->idleFloorViews().size();
        const FactoryTruck& t = *view->FactoryTruck_;
        // A default-constructed json is null, which marks a truck without a Car.
        cur["truck"] = {{"state", t.StateName()},
                        {"position", t.Car ? Vec(t.Car->position()) : nlohmann::json()},
                        {"load", t.LoadCount()},
                        {"flying", t.FlyingCount()}};
        const FactoryElectric& e = *view->FactoryElectric_;
        cur["conveyor"] = {{"busy", e.products != nullptr}, {"carried", e.CarriedCount()}};
        cur["cars"] = CarDump(*view->FactoryCar_);
        const FactoryUI& ui = *view->FactoryUI_;
        // Gives the floor's ID only while the panel is active and has a floor, otherwise null. The
        // checks run left to right, so floorInfo is tested before it is followed.
        cur["buildPanel"] = ui.ItemGO && ui.ItemGO->activeSelf() && ui.floorInfo
                                ? nlohmann::json(ui.floorInfo->refFloor()->FloorID)
                                : nlohmann::json();
        j["current"] = cur;
    }
    const CameraViewMgr& cam = CameraViewMgr::Instance();
    j["camera"] = {
        {"position", cam.m_camera ? Vec(cam.m_camera->transform()->position()) : nlohmann::json()},
        {"target", Vec(cam.targetPos)},
        {"lowest", cam.defaultPos.z},
        {"highest", cam.highest},
        {"fieldOfView", cam.m_camera ? cam.m_camera->fieldOfView : 0.f},
        {"isClosest", cam.IsClosest}};
    // Sums the pooled objects over all names: lists of 3 and 5 give 8.
    size_t idle = 0;
    for (const auto& [name, list] : ObjectPool::Instance().poolDic) idle += list.size();
    j["pool"] = {{"idle", idle}};
    // Every object of the scene, pooled ones included: it levels off once the pools are warm.
    j["sceneObjects"] = platform::Scene::Active() ? platform::Scene::Active()->objectCount() : 0;
    return j;
}

namespace {

std::string Scene(ConsoleContext& c, const Args& a) {
    // The file name is optional, so two or more arguments return the usage text and no dump is
    // built.
    if (a.size() > 1) return "expected: scene [FILE]";
    return WriteToFileOrOut(c, a, BuildSceneDump().dump(2));
}

constexpr ConsoleCommand kSceneCommands[] = {
    {"scene", "scene [FILE]",
     "write the world view's state (factory shown, floors, products in flight, truck, conveyor, "
     "cars, camera) as JSON to FILE or standard output",
     Scene, true, false},
};

}  // namespace

// The span points into the constexpr table, which has static storage, so it stays valid after the
// call.
std::span<const ConsoleCommand> SceneCommands() {
    return kSceneCommands;
}

}  // namespace game
