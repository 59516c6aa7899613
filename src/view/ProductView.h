/*
 * Declares the state of a belt product and the calls that take it through a ride. FloorView
 * creates the view, SetData binds it to a product, Update starts the ride, and Complete packs an
 * item and frees the view for the next SetData. The scene pointers are borrowed from the floor.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "config/EconomyEnums.h"
#include "platform/tween/Tween.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class FloorInfo;
class ProductInfo;

// One product riding a floor's conveyor; it packs itself into the floor's box when the model
// says the product is done.
class ProductView {
public:
    static constexpr int MAX_PACKED = 20;

    ProductView(platform::SceneObject* go, ProductType type);

    void SetData(ProductInfo* product, platform::Transform* start, platform::Transform* turnStart,
                 platform::Transform* turnEnd, platform::Transform* target,
                 const std::vector<platform::Transform*>* pack, int factory);
    void Refresh();
    void ClearData();
    void Update();
    void SetPos();
    void Complete();
    void SetPack();

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    std::string SID;
    FloorInfo* floorInfo = nullptr;
    ProductInfo* productInfo = nullptr;
    ItemState State = ItemState::None;
    ProductType productType = ProductType::Battery;
    platform::TweenHandle moveTW;
    platform::Transform* startPoint = nullptr;
    platform::Transform* turnStartPoint = nullptr;
    platform::Transform* turnEndPoint = nullptr;
    platform::Transform* targetPoint = nullptr;
    // World positions of turn start, turn end and target, in that order, taken in SetData.
    glm::vec3 wayPoints[3]{};
    // True once the ride has begun; keeps Update from starting it again.
    bool startMove = false;
    const std::vector<platform::Transform*>* productsPack = nullptr;
    platform::TweenHandle scaleTW;
    platform::Transform* productParent = nullptr;
    int factoryID = 0;
};

}  // namespace game
