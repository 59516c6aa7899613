/*
 * Carries a product along its floor's belt: SetData binds it, Update advances it each frame, and
 * arrival pays the floor, sends a message and unbinds it.
 */
#include "economy/ProductInfo.h"

#include "config/RefFloor.h"
#include "economy/FloorInfo.h"
#include "platform/core/Time.h"
#include "shell/Send.h"

namespace game {

void ProductInfo::SetData(FloorInfo* floor) {
    floorInfo = floor;
    Progress = 0.f;
    curTime = 0.f;
    productMoveTime = floor->ProductMoveTime();
    State = ItemState::InUse;
    productType = floor->refFloor()->ProductType;
}

void ProductInfo::Update(float speedMul) {
    if (State == ItemState::None || !floorInfo) return;
    curTime += platform::Time::deltaTime() * speedMul;
    // Holds the trip's duration at this multiplier: 3 seconds at double speed gives 1.5.
    productMoveSpeed = speedMul != 0.f ? productMoveTime / speedMul : productMoveTime;
    Progress = productMoveTime > 0.f ? curTime / productMoveTime : 1.f;
    if (Progress < 1.f) return;
    curTime = 0.f;
    // Payment and message both need floorInfo, which ClearData sets to null, so clearing comes
    // last.
    floorInfo->AddCoin();
    Send::SendMsg(SendType::ProductMoveComplete, {int32_t{floorInfo->refFloor()->FloorID},
                                                  std::string_view(SID), Arg::Object(this)});
    ClearData();
}

void ProductInfo::ClearData() {
    if (floorInfo) floorInfo->RemoveProductInfo(this);
    floorInfo = nullptr;
    State = ItemState::None;
}

}  // namespace game
