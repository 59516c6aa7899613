#pragma once

namespace platform {
class SceneObject;
class Transform;
class Text;
class Button;
}  // namespace platform

namespace game {

class FactoryView;
class FactoryInfo;
class FloorInfo;

// The in-scene panel over the next floor to build: its price, or while its build timer runs
// the time left with the diamond and advertisement skips.
class FactoryUI {
public:
    explicit FactoryUI(platform::SceneObject* go);

    void SetData(FactoryView* view);
    void RefreshUI();
    void RefreshUnlock();
    bool IsCanRefresh();
    void Unlock(bool isBuilding);
    bool Upgrade(bool adSelectCard);
    void SuccessAD();
    bool TryShowFloorCard() { return false; }
    void OnUnlockClick() { Unlock(false); }
    void OnBuildingUnlockClick() { Unlock(true); }
    void OnADClick();
    void OnSkipClick();
    void ClearData();
    // "25:03:00": whole hours, then minutes and seconds of two digits.
    static void FormatTime(double seconds, char* out, int size);

    FactoryView* factoryView = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    FloorInfo* floorInfo = nullptr;
    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::Text* txtTime = nullptr;
    platform::Text* txtCost = nullptr;
    platform::Text* txtSkipCost = nullptr;
    platform::Text* txtBuildingCost = nullptr;
    platform::Button* btnUnlock = nullptr;
    platform::Transform* Lock = nullptr;
    platform::Transform* TimeLock = nullptr;
    platform::Transform* BuildingPermit = nullptr;
    platform::Transform* BuildingPermitPending = nullptr;
    platform::Button* btnAD = nullptr;
    platform::Button* btnSkip = nullptr;
    platform::Button* btnBuilding = nullptr;
};

// The in-scene panel with the factory's cash pool and its income per second.
class FactoryCollectUI {
public:
    explicit FactoryCollectUI(platform::SceneObject* go);
    void SetData(FactoryView* view);
    void RefreshCoin();
    void RefreshIncome();
    void ClearData();

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    FactoryView* factoryView = nullptr;
    platform::Text* txtEarn = nullptr;
    platform::Text* txtCurCoin = nullptr;
};

}  // namespace game
