/*
 * Declares a reusable belt item whose floorInfo and State tell whether it is in use.
 */
#pragma once

#include <string>

#include "config/EconomyEnums.h"

namespace game {

class FloorInfo;

// One product travelling the conveyor of a floor; pooled by its factory.
class ProductInfo {
public:
    explicit ProductInfo(std::string sid) : SID(std::move(sid)) {}
    ProductInfo(const ProductInfo&) = delete;
    ProductInfo& operator=(const ProductInfo&) = delete;

    void SetData(FloorInfo* floorInfo);
    void Update(float speedMul);
    void ClearData();
    // Stays true after ClearData, which leaves Progress alone, until SetData resets it to zero.
    bool IsComplete() const { return Progress >= 1.f; }

    std::string SID;
    ItemState State = ItemState::None;
    // Not owned; null while the product is on no floor.
    FloorInfo* floorInfo = nullptr;
    float Progress = 0.f;
    ProductType productType = ProductType::Battery;
    float curTime = 0.f;
    float productMoveTime = 0.f;
    float productMoveSpeed = 3.f;
};

}  // namespace game
