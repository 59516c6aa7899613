#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "config/EconomyEnums.h"
#include "platform/tween/Tween.h"
#include "view/FloorUI.h"

namespace platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class FloorInfo;
class ProductInfo;
class ProductView;
class FxEarnProxy;

// One unlocked floor of the shown factory: its animal at work, the step models of its level,
// the products on the belt, the box of packed products, the earn labels and its panel.
class FloorView {
public:
    static constexpr int HIDE_ANIM_LEVEL = 15;
    static constexpr int MAX_EARN_LABELS = 12;

    FloorView(platform::SceneObject* go, FactoryType animalType, int factoryID);
    virtual ~FloorView();
    FloorView(const FloorView&) = delete;
    FloorView& operator=(const FloorView&) = delete;

    void SetData(FloorInfo* floor, float heigh);
    void ClearData();
    void Update();
    virtual void Refresh();
    void RefreshUI();
    void RefreshAnimSpeed();
    void ShowStepModel();
    void RefreshProductView();
    void CreateAnimal();
    void ProductComplete(ProductInfo* product);
    // A floor just built comes down into its place from above, settling with a small bounce,
    // and its panel pops; while a full-screen ad or a modal window covers the screen it waits
    // above its place, so the player sees it arrive.
    void GlideIn();
    bool Gliding() const { return m_glideWaiting || m_glide.IsActive(); }
    static constexpr float GLIDE_DROP = 2.5f;  // floor units above its place it starts
    static constexpr float GLIDE_TIME = 0.6f;
    void ShowEarn(double gain);
    void HideEarn(FxEarnProxy* label);

    // Products drawn now (in use), for the scene dump.
    size_t ProductsInFlight() const { return productUseList.size(); }
    size_t ProductViewCount() const { return productUseList.size() + productWaitList.size(); }
    size_t EarnLabelCount() const { return earnProxyList.size(); }
    int PackedCount() const;

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    FactoryType AnimalType = FactoryType::Hamster;
    FloorInfo* floorInfo = nullptr;
    ItemState State = ItemState::None;
    std::unique_ptr<FloorUI> floorUI;
    platform::Transform* startPoint = nullptr;
    platform::Transform* turnStartPoint = nullptr;
    platform::Transform* turnEndPoint = nullptr;
    platform::Transform* targetPoint = nullptr;
    platform::Transform* animalPoint = nullptr;
    platform::Transform* productsTR = nullptr;
    platform::SceneObject* animal = nullptr;
    platform::Animator* animAnimal = nullptr;
    platform::Animator* animEarn = nullptr;
    std::vector<platform::Transform*> productsPack;
    FactoryType animalType = FactoryType::Hamster;
    // Floors from the sixth on sit this much higher in the stack (over the roof terrace).
    static constexpr float kUpperGap = 5.f;
    glm::vec3 addHeigh{0.f, 0.f, kUpperGap};
    std::vector<platform::Transform*> stepModelList;
    std::vector<FxEarnProxy*> earnProxyList;
    // Product -> its view, in insertion order (a handful at a time).
    std::vector<std::pair<ProductInfo*, ProductView*>> productDic;
    std::vector<ProductView*> productUseList;
    std::vector<ProductView*> productWaitList;
    int factoryID = 0;
    // Frames until the delayed refresh after SetData (-1: none pending).
    int pendingRefresh = -1;

private:
    ProductView* FindProductView(const ProductInfo* p) const;
    void StartGlide();
    platform::TweenHandle m_glide;
    bool m_glideWaiting = false;
    glm::vec3 m_place{0.f};  // where SetData put it
    std::vector<std::unique_ptr<ProductView>> m_ownedProducts;
};

}  // namespace game
