#pragma once

#include <fstream>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace game {

// Writes what the player did as a console script that the headless host replays
// (`--headless --script FILE`): the time between actions as `wait SECONDS`, time spent away as
// `clock +SECONDS`, and each action as its command line (`tap PATH`, `drag ...`, `upgrade 3`).
// Every line is flushed as it is written, so a crash leaves a script up to the last action.
class Recorder {
public:
    explicit Recorder(const std::string& path);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }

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
    std::ofstream m_file;
    bool m_ok = false;
    double m_pending = 0.0;
    int m_lines = 0;
};

// Seconds as a command argument: short, and exact enough that a replay runs the same frames.
std::string SecondsText(double seconds);

}  // namespace game
