#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/FrameDriver.h"
#include "platform/core/WallClock.h"
#include "platform/scene/Scene.h"
#include "platform/store/SqliteStore.h"

namespace game {

class HostBackups;

struct HostOptions {
    bool headless = false;
    float dt = 1.f / 60.f;
    std::optional<double> clock;  // Unix seconds of the fake wall clock; default: now
    std::string script;           // "-" reads standard input
    double seconds = 0.0;
    std::string dataDir;
    bool memoryStore = false;  // keep the save in memory only (tests, simulator)
    std::string contentDir;
    std::string logFile;
    std::optional<uint64_t> seed;
    // Picture size: the headless host's off-screen picture (default 1080x1920), the window's
    // first size (default 540x960).
    std::optional<int> width;
    std::optional<int> height;
    std::string recordFile;  // write the actions as a console script (Recorder)
    // The world view (factories, floors, animals, cars, camera) and the interface's layout each
    // frame. A host that shows nothing (the simulator, the fuzz targets) turns them off; the
    // model plays the same either way. A simulation that taps the drawn interface needs them.
    bool views = true;
};

// What the host shows the game on: a window or an off-screen picture.
class HostDisplay {
public:
    virtual ~HostDisplay() = default;
    // Draws the current state and writes exactly that picture as a PNG; "" or an error text.
    virtual std::string Screenshot(const std::string& path) = 0;
};

// Writes the display's picture to `path` through a temporary file that is checked to be a whole
// PNG before it is renamed into place; "" or the error with the path and the reason.
std::string WriteScreenshot(HostDisplay& display, const std::string& path);

// The folder of the save a host with these options uses: --data-dir, else none for a memory-only
// host, else the default data folder. Nothing but the store writes the save's files there.
std::string SaveFolderOf(const HostOptions& options);

// --content, else beside the executable (../share/idle-factory/content), else the source tree.
std::string FindContentRoot(const std::string& given);

// Runs the game's start-up and frame loop; the window host and the headless host both drive it.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Creates the start scene with the entry object; Launch's creation steps run here.
    void Boot();
    // Frames until start-up has finished (at most kStartFrames); false, with a reason, when it
    // did not. Boots first when Boot has not run.
    static constexpr int kStartFrames = 600;
    bool RunUntilStarted(std::string* error = nullptr);
    bool started() const;
    void Frame();
    // While the app is in the background no frame runs: the wall clock moves on alone, as on a
    // phone, by the time the frames would have covered.
    void RunFrames(int64_t count);
    // Frames of the fixed frame time covering the seconds (at least one when seconds > 0); with
    // real frame time (the window host), frames for that long on the wall clock.
    void RunSeconds(double seconds);
    void Focus(bool focus);
    bool focused() const { return m_focused; }
    // The app's quit path; safe to call more than once (runs once).
    void Quit();
    bool quitted() const { return m_quitted; }
    // Until the backup copy under way beside the frames (if any) is done.
    void WaitForBackup();

    // The display console commands draw on; nullptr when the host has none.
    HostDisplay* display() const { return m_display; }
    void SetDisplay(HostDisplay* display) { m_display = display; }
    // Window host: runs before each frame's updates (events, input); false skips the frame
    // (the app is in the background). afterFrame runs after the updates (drawing).
    std::function<bool()> beforeFrame;
    std::function<void()> afterFrame;
    // Window host: the next frames take the time that really passed (at most 0.25 s a frame)
    // instead of the fixed frame time.
    void UseRealFrameTime(bool real) { m_realFrameTime = real; }
    bool realFrameTime() const { return m_realFrameTime; }

    // The save opened at construction is held by another process or was written by a newer
    // version of the game (saveState() tells which): this host must not run.
    bool saveRefused() const { return m_saveRefused; }
    // What the save file store made of the save; Saving with a memory store.
    platform::SaveState saveState() const;
    // The save could not be loaded or cannot be written, or its last commit failed (a full
    // disk; every frame tries again): progress is not reaching the file. saveProblem() says why;
    // the screen shows it.
    bool progressNotSaved() const;
    // A save problem worth showing (refusal, newer save, damaged file kept aside, a backup
    // restored, progress not being saved); or "".
    const std::string& saveProblem() const;
    // The last commit of the save failed (its changes are still in memory).
    bool commitFailing() const { return !m_commitFailure.empty(); }
    // A notice for the player that came up since the last call (the start's save problem, commits
    // starting to fail, commits working again); "" when none. It is also shown as a toast once
    // start-up has finished.
    std::string TakeNotice();
    // The backup restored over a damaged save at start; "" when none was.
    const std::string& restoredBackup() const;
    // The save file store in use; nullptr with memoryStore or when refused.
    platform::SqliteStore* saveStore() { return m_saveRefused ? nullptr : m_store.get(); }
    // Writes pending values now (the frame end, focus loss and quit do it on their own).
    bool CommitSave();

    const HostOptions& options() const { return m_options; }
    platform::Scene& scene() { return *m_scene; }
    platform::FrameDriver& driver() { return m_driver; }
    // The fake wall clock; nullptr when the host runs on the real clock.
    platform::FakeClock* fakeClock() { return m_fakeClock.get(); }
    float dt() const { return m_options.dt; }
    double hostTime() const { return m_hostTime; }

private:
    HostOptions m_options;
    std::unique_ptr<platform::Scene> m_scene;
    platform::FrameDriver m_driver;
    std::shared_ptr<platform::FakeClock> m_fakeClock;
    double m_hostTime = 0.0;
    bool m_quitted = false;
    HostDisplay* m_display = nullptr;
    bool m_realFrameTime = false;
    double m_lastRealTime = -1.0;
    bool m_booted = false;
    bool m_focused = true;
    std::shared_ptr<platform::SqliteStore> m_store;
    int m_commitId = 0;
    bool m_saveRefused = false;
    std::string m_commitFailure;  // the notice while commits fail
    std::string m_notice;         // for TakeNotice
    std::string m_toast;          // waiting for start-up to finish
    std::unique_ptr<HostBackups> m_backups;
};

}  // namespace game
