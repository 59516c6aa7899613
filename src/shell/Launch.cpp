/*
 * Brings the game up and drives it frame by frame. Awake adds the sequence runner and the sound
 * manager, Start connects the interface hooks and starts InitClient, which loads the tables and
 * then calls InitLogic. Update ticks TimeMgr from the start, but factories, boosts, tips and the
 * view wait until the battle state is Game. Losing focus and quitting both pause the offline
 * manager before SaveGame is broadcast.
 */
#include "shell/Launch.h"

#include <locale>

#include "config/RefDataMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Button.h"
#include "progression/AchievementMgr.h"
#include "progression/GradeMgr.h"
#include "progression/GuideMgr.h"
#include "progression/MissionMgr.h"
#include "progression/RateMgr.h"
#include "progression/ShopMgr.h"
#include "progression/SpinMgr.h"
#include "progression/TipMgr.h"
#include "services/RewardAd.h"
#include "services/SDKBundle.h"
#include "shell/BattleMgr.h"
#include "shell/GameSound.h"
#include "shell/GameStateMgr.h"
#include "shell/ObjectPool.h"
#include "shell/Send.h"
#include "shell/SettingsMgr.h"
#include "shell/SoundMgr.h"
#include "shell/TimeMgr.h"
#include "shell/ToolMgr.h"
#include "shell/UiBridge.h"
#include "ui/AdOverlay.h"
#include "ui/MsgTipWindow.h"
#include "ui/WindowMgr.h"
#include "view/CameraViewMgr.h"
#include "view/FactoryViewMgr.h"

namespace game {

void Launch::Awake() {
    RegisterAsInstance();
    platform::Log::Info(" Launch Awake Begin......");
    platform::Log::Info(" QvFrameWork Version:0.1.5");
    platform::Log::Info(" Factory Version:1.0.8");
    // "en-US": '.' decimal separator, no locale-dependent grouping anywhere.
    std::locale::global(std::locale::classic());
    // Added here so the runner exists when Start launches InitClient. The check avoids a second
    // one if the object already carries it.
    if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
    if (!gameObject()->GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
    platform::Screen::SetSleepAllowed(false);
    gameObject()->SetDontDestroyOnLoad(true);
}

void Launch::Start() {
    UiBridge::Set(
        [](std::string_view tip) { MsgTipWindow::ShowTip(tip); },
        [](std::string_view name, int group) { WindowMgr::Instance().OpenWindow(name, group); });
    // Every button a finger presses answers with a click.
    platform::Button::SetPressFeedback([] { GameSound::Play(GameSound::Tap); });
    // The full-screen ad of the local network shows over everything.
    AdOverlay::Instance();
    // InitClient's first step runs inside this call and already opens the loading window, so the
    // hooks above are set first.
    CoDelegator::StartSequence(InitClient());
}

Routine Launch::InitClient() {
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // The loading window is up by now. InitLogic must stay after this wait, as the managers start
    // only once the tables are in.
    co_await RefDataMgr::Instance().Init();
    InitLogic();
}

void Launch::InitLogic() {
    // The one start-up order: research, CEO and achievement bonuses exist before the floors
    // read them, and the offline clock is ready before play resumes. The clock rule loads
    // first: every stamp read below is measured against it.
    TimeMgr::Instance().InitClock();
    SettingsMgr::Instance().Init();
    // Needs the settings read by the line above.
    SettingsMgr::Instance().ApplyVolume();
    ToolMgr::Instance().carryToNextUnit = SDKBundle::IsNotationCarrying();
    ObjectPool::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    MissionMgr::Instance().Init();
    CEOMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    AchievementMgr::Instance().Init();
    BoostMgr::Instance().Init();
    ShopMgr::Instance().Init();
    SpinMgr::Instance().Init();
    OfflineMgr::Instance().Init();
    FactoryMgr::Instance().Init();
    GuideMgr::Instance().Init();
    RateMgr::Instance().Init();
    TimeMgr::Instance().Init();
    TipMgr::Instance().Init();
    // The view comes after the managers' Init calls and before the first per-frame update, which
    // the switch to Main allows.
    InitView();
    // Set before the switch, so windows opened by it see started() as true.
    m_logicReady = true;
    // This opens the main windows and, through StartBattle, sets the state that lets Update run
    // the economy. An Init call moved below it would come after play has resumed.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    GameSound::StartMusic();
}

void Launch::InitView() {
    // Update skips the view on the same flag, so view managers left without Init here are not
    // updated there. Changing the flag after this point would break that pairing.
    if (!m_worldView) return;
    // The scene's camera and sun come with the start scene's content.
    if (!platform::Camera::main())
        ObjectPool::Instance().GetGO("Scene", "MainCamera", nullptr, false);
    FactoryViewMgr::Instance().Init();
    CameraViewMgr::Instance().Init();
}

void Launch::Update() {
    TimeMgr::Instance().Update();
    // Until start-up reaches Main the state is Wait, which keeps these managers from updating
    // before their Init.
    if (BattleMgr::Instance().state != BattleState::Game) return;
    FactoryMgr::Instance().Update();
    BoostMgr::Instance().Update();
    TipMgr::Instance().Update();
    UpdateView();
}

void Launch::UpdateView() {
    if (!m_worldView) return;
    FactoryViewMgr::Instance().Update();
    CameraViewMgr::Instance().Update();
}

void Launch::OnApplicationFocus(bool focus) {
    OfflineMgr::Instance().OnPause(!focus);
    if (!focus) SaveData();
}

void Launch::OnApplicationQuit() {
    OfflineMgr::Instance().OnPause(true);
    SaveData();
}

void Launch::SaveData() {
    Send::SendMsg(SendType::SaveGame);
}

}  // namespace game
