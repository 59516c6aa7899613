#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/OutputFile.h"

namespace game {

// Writes what the player did as a console script that the headless host replays
// (`--headless --script FILE`): the time between actions as `wait SECONDS`, time spent away as
// `clock +SECONDS`, and each action as its command line (`tap PATH`, `drag ...`, `upgrade 3`).
// Lines go to a temporary file beside FILE as they are written (a crash leaves a script up to
// the last action there); Close() syncs, checks and renames it to FILE. The save's own files in
// `dataDir` and targets that are not regular files are refused.
class Recorder {
public:
    explicit Recorder(const std::string& path, const std::string& dataDir = "");
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // False once creating or writing the file failed; error() says why.
    bool ok() const { return m_file->ok(); }
    const std::string& error() const { return m_file->error(); }
    const std::string& path() const { return m_path; }
    // Writes the pending wait and puts the file in place; false with error().
    bool Close();

    // Game time that ran (frames of a window host): written as one `wait` before the next line.
    void Elapsed(double seconds);
    // One command line, words joined by one space; the pending wait goes first.
    void Command(std::string_view line);
    // The app was away (in the background or closed) for that long: `clock +SECONDS`.
    void TimeAway(double seconds);
    // A click at a screen point (interface pixels, top-left origin), as a window host saw it:
    // `tap PATH` when it hit a button that its path (one word) names (laid out as now), else
    // `tap X Y`.
    void Click(glm::vec2 screen);
    // A press moved from one point to another over `seconds`, then released.
    void Drag(glm::vec2 from, glm::vec2 to, double seconds);
    // A `#` comment line (the options a replay needs).
    void Comment(std::string_view text);
    // Writes the pending wait.
    void Flush();

    int lines() const { return m_lines; }

private:
    void Write(const std::string& line);

    std::string m_path;
    std::unique_ptr<platform::OutputFile> m_file;
    double m_pending = 0.0;
    int m_lines = 0;
};

// Seconds as a command argument: short, and exact enough that a replay runs the same frames.
std::string SecondsText(double seconds);

}  // namespace game
