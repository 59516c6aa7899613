/*
 * Moves a product along the belt once and then adds an item to the floor's box. SetData records
 * the route as world positions and clears startMove; the next Update starts a tween through
 * SetPos, which sets startMove so that later updates leave it alone. The end of the tween hides
 * the product but does not release the view: that takes Complete, which packs an item and clears
 * the data.
 */
#include "view/ProductView.h"

#include <cstdio>

#include "economy/FactoryMgr.h"
#include "economy/ProductInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/ObjectPool.h"
#include "view/ViewUtil.h"

namespace game {

ProductView::ProductView(platform::SceneObject* go, ProductType type)
    : ItemGO(go), Trans(go->transform()), productType(type) {}

void ProductView::SetData(ProductInfo* product, platform::Transform* start,
                          platform::Transform* turnStart, platform::Transform* turnEnd,
                          platform::Transform* target,
                          const std::vector<platform::Transform*>* pack, int factory) {
    // The end callback of an earlier ride would hide the object under its new product, so that
    // tween goes first.
    moveTW.Kill();
    productInfo = product;
    factoryID = factory;
    floorInfo = product ? product->floorInfo : nullptr;
    startPoint = start;
    turnStartPoint = turnStart;
    turnEndPoint = turnEnd;
    targetPoint = target;
    wayPoints[0] = turnStart ? turnStart->position() : glm::vec3(0.f);
    wayPoints[1] = turnEnd ? turnEnd->position() : glm::vec3(0.f);
    wayPoints[2] = target ? target->position() : glm::vec3(0.f);
    productsPack = pack;
    productParent = nullptr;
    if (pack && !pack->empty() && (*pack)[0])
        productParent = view::ChildAt((*pack)[0]->parent(), {2});
    State = ItemState::InUse;
    SID = product ? product->SID : std::string();
    startMove = false;
    if (startPoint) Trans->SetPosition(startPoint->position());
    Refresh();
    ItemGO->SetActive(true);
}

void ProductView::Refresh() {
    if (productInfo && productType == ProductType::Battery)
        Trans->SetLocalEulerAngles(glm::vec3(0.f, 0.f, 90.f));
}

void ProductView::Update() {
    if (productInfo) SetPos();
}

void ProductView::SetPos() {
    if (startMove) return;
    if (startPoint) Trans->SetPosition(startPoint->position());
    const float d = FactoryMgr::Instance().BoostOpen ? 1.f : productInfo->productMoveSpeed;
    moveTW.Kill();
    moveTW = platform::Tweens::Path(Trans, wayPoints, d, platform::PathType::CatmullRom, 10)
                 .SetEase(platform::Ease::Linear)
                 .SetLookAhead()
                 .OnComplete([this] {
                     if (startPoint) Trans->SetPosition(startPoint->position());
                     ItemGO->SetActive(false);
                 });
    startMove = true;
}

void ProductView::Complete() {
    SetPack();
    ClearData();
    startMove = false;
}

void ProductView::SetPack() {
    if (!productParent) return;
    productParent->SetLocalScale(glm::vec3(1.f));
    scaleTW.Kill(true);
    scaleTW = platform::Tweens::ShakeScale(productParent, 0.2f, glm::vec3(0.1f), 10, 90.f);
    // With 20 items in the holder the box still shakes, but nothing more is added.
    if (productParent->childCount() >= MAX_PACKED) return;
    // The item depends on the factory, not on the product that rode the belt: factory 2 gives
    // "Battery_2". The longest int has 11 characters, so 8 + 11 and the closing zero fit in 24.
    char name[24];
    std::snprintf(name, sizeof name, "Battery_%d", factoryID);
    platform::SceneObject* item =
        ObjectPool::Instance().GetGO("Product", name, productParent, false);
    if (!item) return;
    // Counted after the new item has joined the holder: the first gives k = 1 and takes slot 1,
    // because entry 0 is the box itself. Past the last slot an item keeps its transform as it is.
    const int k = productParent->childCount();
    if (productsPack && k < static_cast<int>(productsPack->size()) && (*productsPack)[k]) {
        platform::Transform* slot = (*productsPack)[k];
        item->transform()->SetPosition(slot->position());
        item->transform()->SetLocalScale(slot->localScale());
        item->transform()->SetRotation(slot->rotation());
    }
}

void ProductView::ClearData() {
    productInfo = nullptr;
    SID.clear();
    // The shake of the box belongs to the box; it ends by itself.
    floorInfo = nullptr;
    ItemGO->SetActive(false);
    State = ItemState::None;
}

}  // namespace game
