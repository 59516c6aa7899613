#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// The faults the soak test looks for, each a check on what the game shows of itself. Each
// returns "" when all is well, else what is wrong.

// The first number in the dump that is not finite (NaN or infinite), by its JSON pointer.
std::string FindBadNumber(const nlohmann::json& dump);
// Cash, diamonds and every factory's pool are never negative.
std::string CheckBalances(const nlohmann::json& dump);
// No window is on the open list twice, and the list holds no more than `limit` names.
std::string CheckOpenWindows(const std::vector<std::string>& open, size_t limit);

// The scene's object count, sampled as the game plays: it may grow while the game builds what it
// needs (floors, windows opened for the first time, pools warming up), but not on and on with
// play. A fault when each of the last three quarters of the samples reached a new high of more
// than `slack` objects.
class ObjectTrend {
public:
    explicit ObjectTrend(size_t slack = 16) : m_slack(slack) {}
    void Add(size_t count) { m_samples.push_back(count); }
    // The game built more of its world (a factory view, a floor view): what it holds now is the
    // new base, so the trend starts again from here.
    void Restart() { m_samples.clear(); }
    std::string Fault() const;
    const std::vector<size_t>& samples() const { return m_samples; }
    size_t max() const;

private:
    size_t m_slack;
    std::vector<size_t> m_samples;
};

// The dump without what a game rebuilds when it starts (frame and game time, the ads and
// analytics layers, products on the belts, the tips, the flying bonus's boost and collector,
// open windows, missions collected this run; a finished build timer reads as a running one):
// what a save keeps.
// `boosted`: the game that quit had the speed boost on, so income per second was shown three
// times higher there (pass the same to both sides).
nlohmann::json SavedPart(const nlohmann::json& dump, bool boosted);
bool SpeedBoostRunning(const nlohmann::json& dump);
// The first place where two dumps differ ("/cash: 12 vs 13"), or "" when they are equal.
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace game
