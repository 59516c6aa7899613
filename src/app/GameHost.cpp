#include "app/GameHost.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/SaveTransfer.h"
#include "platform/assets/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneComponents.h"
#include "platform/store/DataDir.h"
#include "platform/store/OutputFile.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "services/QvSDKBundleBehaviour.h"
#include "shell/Launch.h"
#include "shell/UiBridge.h"

namespace game {

std::string FindContentRoot(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path() / ".." / "share" / "idle-factory" / "content";
        if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
    }
    return IF_SOURCE_CONTENT;
}

namespace {
// The screen's short form of a save problem; the log has the details.
constexpr const char* kNotSavingToast = "Your progress is not being saved";
}  // namespace

std::string WriteScreenshot(HostDisplay& display, const std::string& path) {
    platform::OutputFile file(path, platform::DataDir::Get(), true);
    if (!file.ok()) return file.error();
    if (std::string error = display.Screenshot(file.tempPath()); !error.empty()) {
        file.Abandon();
        return error;
    }
    if (!file.Finish(platform::CheckPng)) return file.error();
    return "";
}

std::string SaveFolderOf(const HostOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return options.memoryStore ? std::string() : platform::DataDir::Default();
}

GameHost::GameHost(HostOptions options) : m_options(std::move(options)) {
    platform::Resources::SetRoot(FindContentRoot(m_options.contentDir));
    // The headless screen is --size (default the reference portrait size; console: screen W H);
    // the window host sets its own.
    if (m_options.headless)
        platform::Screen::SetSize(m_options.width.value_or(1080), m_options.height.value_or(1920));
    platform::Input::Reset();
    platform::EventSystem::Reset();
    // A memory-only host (tests, simulator) keeps nothing on disk unless a folder is given.
    platform::DataDir::Set(SaveFolderOf(m_options));
    if (m_options.dt <= 0.f) m_options.dt = 1.f / 60.f;
    if (!m_options.logFile.empty()) {
        // Appended to (it keeps what earlier runs wrote); never one of the save's files.
        const std::string refusal =
            platform::OutputRefusal(m_options.logFile, platform::DataDir::Get());
        if (!refusal.empty())
            platform::Log::Error("cannot write the log file: " + refusal);
        else if (!platform::Log::OpenFile(m_options.logFile))
            platform::Log::Error("cannot open the log file " + m_options.logFile + ": " +
                                 std::strerror(errno));
    }
    if (m_options.headless) {
        m_fakeClock = std::make_shared<platform::FakeClock>(
            m_options.clock.value_or(std::floor(platform::RealClock().UnixSeconds())));
        platform::WallClock::Install(m_fakeClock);
    }
    if (!m_options.memoryStore) {
        m_store = std::make_shared<platform::SqliteStore>(platform::DataDir::Get());
        if (m_store->refused()) {
            // In use or too new: the store in use stays as it was; this host must not run.
            m_saveRefused = true;
        } else {
            platform::KeyValueStore::Install(m_store);
            m_commitId = m_driver.AddEndOfFrame([this] { CommitSave(); });
            m_backups = std::make_unique<HostBackups>();
            m_backups->Start(*m_store);
            if (!m_backups->restored().empty()) {
                m_notice = m_backups->note();
                m_toast = m_store->damagedPath().empty()
                              ? "The save was missing: its newest backup was restored"
                              : "The save was damaged: its newest backup was restored";
            }
        }
    }
    if (m_options.seed) platform::Random::Seed(*m_options.seed);
    platform::Time::Reset();
    platform::RegisterSceneComponents(platform::ComponentRegistry::Global());
    m_scene = std::make_unique<platform::Scene>("Launch");
    platform::Scene::SetActive(m_scene.get());
    platform::UiLayout::SetPerFrame(m_options.views);
}

GameHost::~GameHost() {
    m_backups.reset();  // a copy under way finishes first
    m_scene.reset();
    platform::Tweens::KillAll();
    if (m_store && !m_saveRefused) {
        m_driver.RemoveEndOfFrame(m_commitId);
        CommitSave();
        if (&platform::KeyValueStore::Current() == m_store.get())
            platform::KeyValueStore::Install(nullptr);
    }
    m_store.reset();
    if (m_fakeClock) platform::WallClock::Install(nullptr);
    platform::UiLayout::SetPerFrame(true);
}

void GameHost::Boot() {
    m_booted = true;
    // A save that could not be loaded is tried once more before the game reads it; after that
    // this run never writes it.
    if (m_store && m_store->state() == platform::SaveState::NotLoaded) m_store->RetryLoad();
    if (m_store && !m_saveRefused && !m_store->savesProgress() && m_toast.empty())
        m_toast = kNotSavingToast;
    platform::SceneObject* entry = m_scene->CreateObject("Launch");
    entry->AddComponent<Launch>()->SetWorldView(m_options.views);
    // The publisher layer starts beside the start-up sequence, before Launch's first frame.
    m_scene->CreateObject(std::string(QvSDKBundleBehaviour::ObjectName))
        ->AddComponent<QvSDKBundleBehaviour>();
}

bool GameHost::started() const {
    return Launch::HasInstance() && Launch::Instance().started();
}

bool GameHost::RunUntilStarted(std::string* error) {
    if (!m_booted) Boot();
    for (int i = 0; i < kStartFrames && !started(); ++i) Frame();
    if (started()) return true;
    if (error) *error = "the game has not finished starting";
    return false;
}

void GameHost::Frame() {
    if (beforeFrame && !beforeFrame()) return;
    float dt = m_options.dt;
    if (m_realFrameTime) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        if (m_lastRealTime >= 0.0)
            dt = static_cast<float>(std::clamp(now - m_lastRealTime, 0.0, 0.25));
        m_lastRealTime = now;
    }
    m_hostTime += dt;
    // The fake wall clock follows the frames; `clock +S` jumps it.
    if (m_fakeClock) m_fakeClock->Advance(dt);
    m_driver.Tick(*m_scene, dt, m_hostTime);
    if (!m_toast.empty() && started()) {
        UiBridge::ShowTip(m_toast);
        m_toast.clear();
    }
    if (afterFrame) afterFrame();
    if (m_backups) m_backups->Advance(*m_store, dt);
}

void GameHost::RunFrames(int64_t count) {
    if (!m_focused) {
        if (m_fakeClock && count > 0)
            m_fakeClock->Advance(static_cast<double>(count) * m_options.dt);
        return;
    }
    for (int64_t i = 0; i < count; ++i) Frame();
}

void GameHost::RunSeconds(double seconds) {
    if (!(seconds > 0)) return;
    if (!m_focused) {
        if (m_fakeClock) m_fakeClock->Advance(seconds);
        return;
    }
    if (m_realFrameTime) {
        // Frames take what they take: run them for that long on the wall clock (while the
        // window is minimised no frame runs and the time still passes).
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            Frame();
        } while (!m_quitted && std::chrono::steady_clock::now() < end);
        return;
    }
    const double frames = std::round(seconds / m_options.dt);
    RunFrames(frames < 1 ? 1 : frames >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(frames));
}

platform::SaveState GameHost::saveState() const {
    return m_store ? m_store->state() : platform::SaveState::Saving;
}

bool GameHost::progressNotSaved() const {
    const platform::SaveState state = saveState();
    return state == platform::SaveState::ReadOnly || state == platform::SaveState::NotLoaded ||
           commitFailing();
}

const std::string& GameHost::saveProblem() const {
    static const std::string none;
    if (!m_commitFailure.empty()) return m_commitFailure;
    if (m_backups && !m_backups->note().empty()) return m_backups->note();
    return m_store ? m_store->problem() : none;
}

const std::string& GameHost::restoredBackup() const {
    static const std::string none;
    return m_backups ? m_backups->restored() : none;
}

bool GameHost::CommitSave() {
    if (!m_store || m_saveRefused) return true;
    const bool ok = m_store->Commit();
    // A save that is not being written is said at the start; a failing one when it starts.
    if (!ok && m_store->savesProgress() && m_commitFailure.empty()) {
        m_commitFailure = "Progress is not being saved: " + m_store->commitFailure() +
                          ". The game keeps it in memory and tries again.";
        m_notice = m_commitFailure;
        m_toast = kNotSavingToast;
    } else if (ok && !m_commitFailure.empty()) {
        m_commitFailure.clear();
        m_notice = "Progress is being saved again.";
        m_toast = "Your progress is being saved again";
    }
    return ok;
}

std::string GameHost::TakeNotice() {
    return std::exchange(m_notice, std::string());
}

void GameHost::Focus(bool focus) {
    m_focused = focus;
    m_scene->SendApplicationFocus(focus);
    if (!focus) CommitSave();
}

void GameHost::WaitForBackup() {
    if (m_backups) m_backups->Wait();
}

void GameHost::Quit() {
    if (m_quitted) return;
    m_quitted = true;
    m_scene->SendApplicationQuit();
    CommitSave();
}

}  // namespace game
