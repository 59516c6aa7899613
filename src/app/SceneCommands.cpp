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
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"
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
        if (car.imgElectric[b + 1]) bay["charge"] = car.imgElectric[b + 1]->fillAmount;
        bays.push_back(bay);
    }
    int barriers = 0;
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
    if (!view) {
        j["current"] = nullptr;
    } else {
        nlohmann::json cur;
        cur["factory"] = view->factoryInfo ? view->factoryInfo->FactoryID : 0;
        cur["position"] = Vec(view->Trans->position());
        nlohmann::json floors = nlohmann::json::array();
        for (const auto& [id, fv] : view->floorViews()) {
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
        cur["truck"] = {{"state", t.StateName()},
                        {"position", t.Car ? Vec(t.Car->position()) : nlohmann::json()},
                        {"load", t.LoadCount()},
                        {"flying", t.FlyingCount()}};
        const FactoryElectric& e = *view->FactoryElectric_;
        cur["conveyor"] = {{"busy", e.products != nullptr}, {"carried", e.CarriedCount()}};
        cur["cars"] = CarDump(*view->FactoryCar_);
        const FactoryUI& ui = *view->FactoryUI_;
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
    size_t idle = 0;
    for (const auto& [name, list] : ObjectPool::Instance().poolDic) idle += list.size();
    j["pool"] = {{"idle", idle}};
    return j;
}

namespace {

std::string Scene(ConsoleContext& c, const Args& a) {
    if (a.size() > 1) return "expected: scene [FILE]";
    const std::string text = BuildSceneDump().dump(2);
    if (a.empty()) {
        c.out << text << "\n";
        return "";
    }
    std::ofstream f(a[0]);
    if (!f) return "cannot write " + Echo(a[0]);
    f << text << "\n";
    return "";
}

// A finger pressed at the first point, moved to the second over the seconds, lifted there.
std::string Drag(ConsoleContext& c, const Args& a) {
    double v[5];
    if (a.size() != 5) return "expected: drag X1 Y1 X2 Y2 SECONDS";
    for (int i = 0; i < 5; ++i)
        if (!ParseDouble(a[i], v[i])) return "expected: drag X1 Y1 X2 Y2 SECONDS";
    if (v[4] < 0 || v[4] > 60) return "drag takes 0 to 60 seconds";
    const glm::vec2 from(static_cast<float>(v[0]), static_cast<float>(v[1]));
    const glm::vec2 to(static_cast<float>(v[2]), static_cast<float>(v[3]));
    const int frames = std::max(1, static_cast<int>(std::ceil(v[4] / c.host.dt())));
    platform::Input::PointerDown(from);
    c.host.RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
        platform::Input::SetPointerPosition(from + (to - from) * (static_cast<float>(i) / frames));
        c.host.RunFrames(1);
    }
    platform::Input::PointerUp(to);
    c.host.RunFrames(1);
    return "";
}

constexpr ConsoleCommand kSceneCommands[] = {
    {"scene", "scene [FILE]",
     "write the world view's state (factory shown, floors, products in flight, truck, conveyor, "
     "cars, camera) as JSON to FILE or standard output",
     Scene},
    {"drag", "drag X1 Y1 X2 Y2 SECONDS",
     "a finger pressed at (X1, Y1) screen pixels from the top left, moved to (X2, Y2) over "
     "SECONDS, lifted there (scrolls the scene unless it starts on the interface)",
     Drag},
};

}  // namespace

std::span<const ConsoleCommand> SceneCommands() {
    return kSceneCommands;
}

}  // namespace game
