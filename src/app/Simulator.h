#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace game {

struct SimOptions {
    double hours = 24.0;
    std::string policy = "greedy";
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    double collectEvery = 10.0;  // seconds between collections
    double checkEvery = 1.0;     // seconds between the player's decisions
    bool ads = false;            // take rewarded offers
    double adsPerHour = 6.0;     // the ad budget with ads
    double awayHours = 0.0;      // every day away for this long (0: never)
    bool viaScreen = false;      // the player taps the drawn buttons (no research, rewards, ads)
    std::string shotsDir;        // with viaScreen: pictures of the first screen and first presses
    std::string fromDir;         // start from this save (read only)
    std::string outDir;          // timeline.csv and chart.svg
    std::string contentDir;
    std::string balanceFile;  // targets; default <content>/BALANCE.md
    // The world view and the interface's layout (HostOptions::views): off, since nothing is
    // drawn; a player that taps the drawn interface turns them on.
    bool views = false;
};

// Plays the real game on a memory store and a fake clock as fast as it can, with an auto-player
// acting through the same operations as the buttons. Prints milestones and the balance targets.
// Returns 0, 1 when a target is missed, 2 on bad options or files.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
