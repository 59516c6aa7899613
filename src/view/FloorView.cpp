/*
 * Brings one floor to life from its template. The constructor resolves the nodes, SetData binds a
 * FloorInfo and places the floor, and Update drives the delayed refresh, the waiting arrival and
 * the products on the belt. A product's view sits in productDic and productUseList while in use
 * and moves to productWaitList when the product completes or the floor is cleared; waiting views
 * are taken before the object pool is asked for more. m_ownedProducts keeps the views alive, so
 * the other lists hold plain pointers. GlideIn has to come after SetData, which sets the place it
 * comes down to.
 */
#include "view/FloorView.h"

#include <algorithm>
#include <string>

#include "config/RefFloor.h"
#include "config/RefProduct.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/ProductInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdUnit.h"
#include "shell/EnumNames.h"
#include "shell/ObjectPool.h"
#include "ui/BaseWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "view/FxEarnProxy.h"
#include "view/ProductView.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

using view::ChildAt;

FloorView::FloorView(platform::SceneObject* go, FactoryType type, int factory)
    : ItemGO(go), Trans(go->transform()), animalType(type) {
    addHeigh = glm::vec3(0.f, 0.f, kUpperGap);
    animEarn = Need(Trans, nodes::floor_view::EarnAnim);
    animalPoint = Need(Trans, nodes::floor_view::AnimalPoint);
    startPoint = Need(Trans, nodes::floor_view::Start);
    turnStartPoint = Need(Trans, nodes::floor_view::TurnStart);
    turnEndPoint = Need(Trans, nodes::floor_view::TurnEnd);
    targetPoint = Need(Trans, nodes::floor_view::Target);
    productsTR = Need(Trans, nodes::floor_view::Products);
    factoryID = factory;
    // Factories 1 and 2 name their own box and step models; every further factory uses the
    // first set (each floor template carries both).
    const bool second = factoryID == 2;
    platform::Transform* box =
        Need(Trans, second ? nodes::floor_view::Box2 : nodes::floor_view::Box1);
    platform::Transform* world = Need(Trans, second ? nodes::floor_view::Steps2 : nodes::floor_view::Steps1);
    if (box) productsPack.push_back(box);
    // Children with "level" in their name become the step models. Their order in the template is
    // the index ShowStepModel selects by, and the entries from 5 on belong to the floors with
    // index 5 and higher.
    if (world)
        for (platform::Transform* c : world->children())
            if (c->gameObject()->name().find("level") != std::string::npos)
                stepModelList.push_back(c);
    // The box stays at index 0 and its children follow from 1 as packing slots.
    // ProductView::SetPack counts on this when it uses the number of packed items as an index.
    if (!productsPack.empty()) {
        view::SetActive(productsPack[0], true);
        for (platform::Transform* c : productsPack[0]->children()) productsPack.push_back(c);
    } else {
        platform::Log::Error("Floor template has no product box: " + go->name());
    }
    floorUI = std::make_unique<FloorUI>(Need(Trans, nodes::floor_view::Panel));
    AnimalType = type;
}

// Defined here because the header only forward-declares ProductView, and destroying the unique_ptr
// list needs the full type.
FloorView::~FloorView() = default;

void FloorView::SetData(FloorInfo* floor, float heigh) {
    // Set before the calls below, because CreateAnimal and RefreshProductView read it.
    floorInfo = floor;
    floorUI->SetData(this);
    CreateAnimal();
    if (animEarn) animEarn->gameObject()->SetActive(false);
    const int i = floor ? floor->GetFloorIndex() : 0;
    const float z = static_cast<float>(i) * heigh;
    // A glide left from an earlier use would go on pulling the floor toward its old place.
    m_glide.Kill();
    m_glideWaiting = false;
    // With a heigh of 4, index 4 sits at z = 16 and index 5 at 20 + 5 = 25.
    m_place = glm::vec3(0.f, 0.f, i < 5 ? z : addHeigh.z + z);
    Trans->SetLocalPosition(m_place);
    // The sixth floor carries the roof terrace that fills the gap above the fifth.
    view::SetActive(Need(Trans, nodes::floor_view::Terrace), i == 5);
    // The refresh waits one frame (the model settles first).
    pendingRefresh = 1;
    State = ItemState::InUse;
    ItemGO->SetActive(true);
    RefreshProductView();
}

namespace {
// A full-screen ad or a modal or system window hides the factory.
bool ScreenCovered() {
    const platform::AdUnit* ad = platform::AdNetwork::Get().showing();
    // A banner leaves the factory in view, so it does not count as cover.
    if (ad && ad->format() != platform::AdFormat::Banner) return true;
    auto& windows = WindowMgr::Instance();
    for (const std::string& name : windows.openList()) {
        BaseWindow* w = windows.GetWindow(name);
        if (!w || !w->windowInfo()) continue;
        const WindowType type = w->windowInfo()->windowType;
        if (type == WindowType::Modal || type == WindowType::System) return true;
    }
    return false;
}
}  // namespace

// Puts the floor GLIDE_DROP above m_place, so one that belongs at z = 12 starts from 14.5. When
// the screen is covered the flag stays set and Update asks again every frame.
void FloorView::GlideIn() {
    m_glide.Kill();
    Trans->SetLocalPosition(m_place + glm::vec3(0.f, 0.f, GLIDE_DROP));
    m_glideWaiting = true;
    if (!ScreenCovered()) StartGlide();
}

// Clears the flag first, or Update would start the glide again in the next frame. OutBack runs a
// little past the target before it settles, and the panel pops as the move begins, not when it
// ends.
void FloorView::StartGlide() {
    m_glideWaiting = false;
    m_glide =
        platform::Tweens::LocalMove(Trans, m_place, GLIDE_TIME).SetEase(platform::Ease::OutBack);
    floorUI->Pop();
}

// Picks the model by factory type and TipModel, so a TipModel of 2 gives a name ending in "_2".
// The old model goes back to the pool first, and animAnimal is cleared before the null check so
// that it cannot keep pointing into the recycled one.
void FloorView::CreateAnimal() {
    if (!floorInfo || !floorInfo->refFloor()) return;
    std::string name = EnumName(floorInfo->factoryType);
    name += "_" + std::to_string(floorInfo->refFloor()->TipModel);
    if (animal) ObjectPool::Instance().Recycle(animal, false);
    animal = ObjectPool::Instance().GetGO("Modles", name, animalPoint, true);
    animAnimal = nullptr;
    if (!animal) return;
    animal->transform()->SetLocalPosition(glm::vec3(0.f));
    animal->transform()->SetLocalEulerAngles(glm::vec3(10.f, -78.f, -15.f));
    animAnimal = animal->GetComponentInChildren<platform::Animator>();
    if (!animAnimal) {
        platform::Log::Error("Animal Anim is null! " + EnumName(AnimalType));
        return;
    }
    // A pooled model may still hold the state of its last use, so the animator is reset before Run
    // starts.
    animAnimal->Rebind();
    animAnimal->Play("Run");
}

void FloorView::Update() {
    // SetData sets the counter to 1: the first Update lowers it to 0, the second refreshes and
    // leaves it at -1, where the first test keeps it.
    if (pendingRefresh >= 0 && pendingRefresh-- == 0) Refresh();
    if (m_glideWaiting && !ScreenCovered()) StartGlide();
    // ProductComplete erases from productDic, so it must not be called from inside a view's
    // Update.
    for (auto& [product, view] : productDic)
        if (view->State == ItemState::InUse) view->Update();
}

void FloorView::Refresh() {
    floorUI->Refresh();
    RefreshAnimSpeed();
    ShowStepModel();
}

void FloorView::RefreshUI() {
    floorUI->Refresh();
}

namespace {
void SetAnimSpeed(platform::Transform* t, float speed) {
    if (auto* a = view::Get<platform::Animator>(t)) a->speed = speed;
}
}  // namespace

void FloorView::RefreshAnimSpeed() {
    if (!floorInfo) return;
    const bool boost = FactoryMgr::Instance().BoostOpen;
    // The boost replaces the floor's own multiplier instead of adding to it: x is 3.6 with it, and
    // without it 1.8 for a ConveyorSpeedMul of 1.5.
    const float x = boost ? 3.6f : floorInfo->ConveyorSpeedMul * 1.2f;
    if (!animAnimal) return;
    const RefProduct* ref = RefProduct::GetRef(floorInfo->Level());
    const float refSpeed = ref ? ref->Speed : 1.f;
    animAnimal->SetBool("Run", floorInfo->Level() < HIDE_ANIM_LEVEL);
    // The product speed is limited for the animal. With x at 1.2, a speed of 0.3 counts as 0.55
    // and gives 0.66, and a speed of 3 counts as 2 and gives 2.4.
    animAnimal->speed = x * std::clamp(refSpeed, 0.55f, 2.f);
    for (platform::Transform* model : stepModelList) {
        if (!model->gameObject()->activeSelf()) continue;
        platform::Transform* c = ChildAt(model, {0, 0});
        if (!c) continue;
        SetAnimSpeed(ChildAt(c, {2, 3}), x);
        // The indexes 11 to 15 rely on the child order in the template; the childCount test ends
        // the loop early for a model with fewer children.
        for (int k = 11; k <= 15 && k < c->childCount(); ++k)
            if (c->GetChild(k)->gameObject()->activeSelf()) SetAnimSpeed(c->GetChild(k), x);
    }
}

void FloorView::ShowStepModel() {
    if (!floorInfo) return;
    int pre = 0, next = 0;
    // The step counts from 1. Step 3 shows model 2 on a floor with index up to 4, and model 5 + 2
    // = 7 on a higher one.
    const int s = FactoryMgr::GetStepLv(floorInfo->Level(), pre, next);
    const RefProduct* ref = RefProduct::GetRef(floorInfo->Level());
    const int n = static_cast<int>(stepModelList.size());
    if (floorInfo->GetFloorIndex() <= 4) {
        for (int j = 0; j < n; ++j) view::SetActive(stepModelList[j], j == s - 1);
        return;
    }
    // A floor object may have served a lower floor before: its first set is hidden here.
    for (int j = 0; j < std::min(5, n); ++j) view::SetActive(stepModelList[j], false);
    for (int j = 5; j < n; ++j) {
        const bool on = j - 5 == s - 1;
        view::SetActive(stepModelList[j], on);
        if (!on) continue;
        platform::Transform* c = ChildAt(stepModelList[j], {0, 0});
        if (!c) continue;
        const auto& factories = FactoryMgr::Instance();
        const float base = factories.BoostOpen ? factories.BoostMul : floorInfo->ConveyorSpeedMul;
        const float speed = base * 1.2f * (ref ? ref->Speed : 1.f);
        for (int k = 11; k <= 15 && k < c->childCount(); ++k)
            if (c->GetChild(k)->gameObject()->activeSelf()) SetAnimSpeed(c->GetChild(k), speed);
    }
}

// Returns null for a product without a view, which is how RefreshProductView gives each product a
// single view however often it runs.
ProductView* FloorView::FindProductView(const ProductInfo* p) const {
    for (const auto& [product, view] : productDic)
        if (product == p) return view;
    return nullptr;
}

void FloorView::RefreshProductView() {
    if (!floorInfo) return;
    for (ProductInfo* product : floorInfo->ProductInfoList()) {
        if (product->State == ItemState::None || FindProductView(product)) continue;
        ProductView* view = nullptr;
        if (productWaitList.empty()) {
            std::string name = EnumName(product->productType);
            name +=
                "_" + std::to_string(floorInfo->refFloor() ? floorInfo->refFloor()->ProductID : 0);
            platform::SceneObject* go =
                ObjectPool::Instance().GetGO("Product", name, productsTR, false);
            // Nothing has been recorded yet, so the next call tries this product again.
            if (!go) continue;
            m_ownedProducts.push_back(std::make_unique<ProductView>(go, product->productType));
            // The pointer stays valid when the vector grows, since growth moves the unique_ptrs
            // and not the views they own.
            view = m_ownedProducts.back().get();
        } else {
            view = productWaitList.front();
            productWaitList.erase(productWaitList.begin());
        }
        productUseList.push_back(view);
        productDic.emplace_back(product, view);
        view->SetData(product, startPoint, turnStartPoint, turnEndPoint, targetPoint, &productsPack,
                      factoryID);
    }
}

void FloorView::ProductComplete(ProductInfo* product) {
    auto it = std::find_if(productDic.begin(), productDic.end(),
                           [product](const auto& e) { return e.first == product; });
    if (it == productDic.end()) return;
    // Copied out because the erase at the end invalidates the iterator. A second call for the same
    // product finds no entry and returns above.
    ProductView* view = it->second;
    view->Complete();
    if (std::find(productWaitList.begin(), productWaitList.end(), view) == productWaitList.end())
        productWaitList.push_back(view);
    auto used = std::find(productUseList.begin(), productUseList.end(), view);
    if (used != productUseList.end()) productUseList.erase(used);
    productDic.erase(it);
}

void FloorView::ShowEarn(double gain) {
    if (!animEarn) return;
    // The newest label is at the back. With gains at 0, 0.4 and 1.2 seconds, the first two share a
    // label, and the third gets its own because the first is past the one-second MERGE_AGE.
    if (!earnProxyList.empty() && earnProxyList.back()->Age() < FxEarnProxy::MERGE_AGE) {
        earnProxyList.back()->Add(gain);
        return;
    }
    platform::SceneObject* go = ObjectPool::Instance().GetGO(
        "Particle", "coinCount", productsTR ? productsTR : Trans, false);
    if (!go) return;
    glm::vec3 p = animEarn->transform()->position();
    p.x += platform::Random::LookRange(-0.25f, 0.25f);
    go->transform()->SetPosition(p);
    auto* label = go->GetComponent<FxEarnProxy>();
    if (!label) label = go->AddComponent<FxEarnProxy>();
    label->SetData(gain, this);
    if (std::find(earnProxyList.begin(), earnProxyList.end(), label) == earnProxyList.end())
        earnProxyList.push_back(label);
}

void FloorView::HideEarn(FxEarnProxy* label) {
    auto it = std::find(earnProxyList.begin(), earnProxyList.end(), label);
    if (it != earnProxyList.end()) earnProxyList.erase(it);
}

int FloorView::PackedCount() const {
    if (productsPack.empty()) return 0;
    // The holder is the third child of the box's parent, the same node ProductView::SetPack fills.
    platform::Transform* holder = ChildAt(productsPack[0]->parent(), {2});
    return holder ? holder->childCount() : 0;
}

void FloorView::ClearData() {
    if (animal) {
        ObjectPool::Instance().Recycle(animal, false);
        animal = nullptr;
        animAnimal = nullptr;
    }
    floorUI->ClearData();
    productDic.clear();
    for (ProductView* v : productUseList) {
        v->ClearData();
        productWaitList.push_back(v);
    }
    productUseList.clear();
    // Clearing a label makes it call HideEarn, which erases it from this list, so the loop takes
    // the back entry each time instead of iterating.
    while (!earnProxyList.empty()) {
        FxEarnProxy* label = earnProxyList.back();
        label->ClearData();
        HideEarn(label);  // a label without owner leaves the list here
    }
    // Cancels a refresh still waiting from SetData, as the floor has no data from here on.
    pendingRefresh = -1;
    floorInfo = nullptr;
    State = ItemState::None;
    m_glide.Kill();
    m_glideWaiting = false;
    Trans->SetLocalPosition(glm::vec3(0.f));
    ItemGO->SetActive(false);
}

}  // namespace game
