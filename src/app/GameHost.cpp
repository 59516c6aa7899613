#include "app/GameHost.h"

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "services/QvSDKBundleBehaviour.h"
#include "shell/Launch.h"

#include <cmath>
#include <filesystem>

namespace game {

namespace {
// --content, else beside the executable (../share/idle-factory/content), else the source tree.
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
}  // namespace

GameHost::GameHost(HostOptions options) : m_options(std::move(options)) {
    platform::Resources::SetRoot(FindContentRoot(m_options.contentDir));
    platform::DataDir::Set(m_options.dataDir.empty() ? platform::DataDir::Default() : m_options.dataDir);
    if (m_options.dt <= 0.f) m_options.dt = 1.f / 60.f;
    if (!m_options.logFile.empty() && !platform::Log::OpenFile(m_options.logFile))
        platform::Log::Error("cannot open log file " + m_options.logFile);
    if (m_options.headless) {
        m_fakeClock = std::make_shared<platform::FakeClock>(
            m_options.clock.value_or(std::floor(platform::RealClock().UnixSeconds())));
        platform::WallClock::Install(m_fakeClock);
    }
    if (m_options.seed) platform::Random::Seed(*m_options.seed);
    platform::Time::Reset();
    m_scene = std::make_unique<platform::Scene>("Launch");
    platform::Scene::SetActive(m_scene.get());
}

GameHost::~GameHost() {
    m_scene.reset();
    if (m_fakeClock) platform::WallClock::Install(nullptr);
}

void GameHost::Boot() {
    platform::SceneObject* entry = m_scene->CreateObject("Launch");
    entry->AddComponent<Launch>();
    // The publisher layer starts beside the start-up sequence, before Launch's first frame.
    m_scene->CreateObject(std::string(QvSDKBundleBehaviour::ObjectName))->AddComponent<QvSDKBundleBehaviour>();
}

void GameHost::Frame() {
    m_hostTime += m_options.dt;
    // The fake wall clock follows the frames; `clock +S` jumps it.
    if (m_fakeClock) m_fakeClock->Advance(m_options.dt);
    m_driver.Tick(*m_scene, m_options.dt, m_hostTime);
}

void GameHost::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) Frame();
}

void GameHost::RunSeconds(double seconds) {
    if (seconds <= 0) return;
    auto frames = static_cast<int64_t>(std::llround(seconds / m_options.dt));
    RunFrames(frames < 1 ? 1 : frames);
}

void GameHost::Focus(bool focus) { m_scene->SendApplicationFocus(focus); }

void GameHost::Quit() {
    if (m_quitted) return;
    m_quitted = true;
    m_scene->SendApplicationQuit();
}

}  // namespace game
