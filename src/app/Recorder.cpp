/*
 * Turns player input into the lines of a replay script. Time gathers in m_pending and is written
 * as wait lines just before the next line, so many short frames become one wait. Clicks and drags
 * are put into words and go through Command, which flushes the wait and then writes. Close flushes
 * what is left and finishes the file, and the destructor calls it too.
 */
#include "app/Recorder.h"

#include <fmt/format.h>

#include <cmath>

#include "app/Console.h"
#include "app/UiDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

std::string SecondsText(double seconds) {
    // Six decimals, then trailing zeros and a bare point go: 1.500000 becomes 1.5 and 20.000000
    // becomes 20. The point stops the stripping, so the zero of 20 stays.
    std::string text = fmt::format("{:.6f}", seconds);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

Recorder::Recorder(const std::string& path, const std::string& dataDir)
    : m_path(path), m_file(std::make_unique<platform::OutputFile>(path, dataDir, true)) {}

Recorder::~Recorder() {
    Close();
}

bool Recorder::Close() {
    Flush();
    return m_file->Finish();
}

void Recorder::Elapsed(double seconds) {
    if (seconds > 0) m_pending += seconds;
}

void Recorder::Flush() {
    if (m_pending <= 0) return;
    // `wait` takes at most a day a line.
    constexpr double kDay = 86'400.0;
    // 200000 seconds become waits of 86400, 86400 and 27200. The lines go straight to Write,
    // because Command would call back into Flush.
    while (m_pending > 0) {
        const double part = m_pending > kDay ? kDay : m_pending;
        m_pending -= part;
        Write("wait " + SecondsText(part));
    }
    m_pending = 0.0;
}

void Recorder::Command(std::string_view line) {
    Flush();
    std::string text;
    for (const std::string& word : SplitWords(line)) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    if (!text.empty()) Write(text);
}

void Recorder::TimeAway(double seconds) {
    // Written as a negated test so that NaN is dropped too.
    if (!(seconds > 0)) return;
    Flush();
    Write("clock +" + SecondsText(seconds));
}

namespace {
bool PathSurvivesWords(const std::string& path) {
    // The path must not be empty, as front and back are read; Click tests that first.
    if (path.front() == ' ' || path.back() == ' ' || path.find("  ") != std::string::npos)
        return false;
    if (path.find_first_of("\t\r\n\v\f") != std::string::npos) return false;
    // Two words that read as numbers would be taken for a point.
    const auto words = SplitWords(path);
    double x = 0, y = 0;
    return !(words.size() == 2 && ParseDouble(words[0], x) && ParseDouble(words[1], y));
}
std::string Point(glm::vec2 p) {
    return SecondsText(std::round(p.x * 10.0) / 10.0) + " " +
           SecondsText(std::round(p.y * 10.0) / 10.0);
}
}  // namespace

void Recorder::Click(glm::vec2 screen) {
    // Layout is brought up to date first, or the ray could meet elements at their old places.
    platform::UiLayout::Run();
    platform::RectTransform* hit = platform::EventSystem::Raycast(screen);
    auto* handler = platform::EventSystem::FindHandler(hit, platform::PointerHandler::Click);
    auto* button = dynamic_cast<platform::Button*>(handler);
    if (button && button->IsInteractable()) {
        platform::SceneObject* o = button->gameObject();
        // The path is used only if looking it up gives this same object, since two elements may
        // share a path.
        const std::string path = ElementPath(o);
        // `tap PATH` joins its words with single spaces ("Ceo00 (1)"); a path the split would
        // change (other white space, a lone number pair) is tapped by its point.
        if (!path.empty() && PathSurvivesWords(path) && FindElement(path) == o) {
            Command("tap " + path);
            return;
        }
    }
    Command("tap " + Point(screen));
}

void Recorder::Drag(glm::vec2 from, glm::vec2 to, double seconds) {
    Command("drag " + Point(from) + " " + Point(to) + " " + SecondsText(seconds));
}

void Recorder::Comment(std::string_view text) {
    Flush();
    Write("# " + std::string(text));
}

void Recorder::Write(const std::string& line) {
    // A line that failed to write is not counted.
    if (m_file->Append(line + '\n')) ++m_lines;
}

}  // namespace game
