#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "app/GameHost.h"

namespace game {

// The soak test's player: a seeded monkey that answers each call with one console line: taps on
// the visible interactable elements, the player's console actions on the rows and floors that
// exist, waits of all lengths, time away, and the ad on screen watched, closed or failed. The
// same seed on the same game gives the same lines.
class Monkey {
public:
    explicit Monkey(uint64_t seed) : m_rng(seed) {}
    std::string Next();

    int taps() const { return m_taps; }
    int actions() const { return m_actions; }

private:
    double Uniform(double lo, double hi);
    int Pick(int n);
    std::string Action();
    std::string FloorAction();

    std::mt19937_64 m_rng;
    std::vector<std::string> m_queue;  // lines still to come of a sequence (time away)
    bool m_fillOff = false;
    int m_taps = 0;
    int m_actions = 0;
};

// The drawn middle ("X Y" for `tap`) of each interface button a finger would reach now
// (visible, interactable, on top there).
std::vector<std::string> TapTargets();

struct SoakOptions {
    double hours = 0.0;  // of game time played; 0: no soak run
    // Error lines holding one of these texts are counted and listed, not faults (a known fault
    // that another change will mend; each one is named in the report).
    std::vector<std::string> allowedErrors;
};

// Plays `hours` of game time with the monkey on a save on disk (a new one in a temporary folder
// unless options.dataDir is set), checking as it goes for error-level log lines, NaN or negative
// balances, windows piling up on the open list and a growing object count, then quits and checks
// that the save reopens (in a new process) to the same dump. Prints the figures; returns 0, 1 on
// a fault, or the headless host's codes for a refused save.
int RunSoak(const HostOptions& options, const SoakOptions& soak, std::ostream& out,
            std::ostream& err);

}  // namespace game
