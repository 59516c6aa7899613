#pragma once

#include <string_view>

#include "shell/CoDelegator.h"
#include "shell/Singleton.h"

namespace game {

// The entry component: start-up order, the per-frame loop, focus change, quit and saving.
class Launch : public SingletonComponent<Launch> {
public:
    static constexpr std::string_view ClassName = "Launch";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // The start-up sequence: tables, then InitLogic.
    Routine InitClient();
    // Every manager's Init, in the one fixed order.
    void InitLogic();
    void InitView();
    void UpdateView();
    // Broadcasts SaveGame so the managers write what is not written on every change.
    void SaveData();

    bool started() const { return m_logicReady; }
    // Without the world view (set before start-up ends) no factory, camera or car is built or
    // updated; the model and the interface run as they do with it.
    void SetWorldView(bool on) { m_worldView = on; }
    bool worldView() const { return m_worldView; }

private:
    bool m_logicReady = false;
    bool m_worldView = true;
};

}  // namespace game
