#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace game {

struct SimOptions {
    double hours = 24.0;
    std::string policy = "greedy";  // greedy, reference or casual
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    // Seconds between collections of the factory on screen and between the player's decisions;
    // 0: the policy's own (10 and 1; the casual player's 300 and 300).
    double collectEvery = 0.0;
    double checkEvery = 0.0;
    bool ads = false;              // take rewarded offers
    double adsPerHour = 6.0;       // the ad budget with ads
    bool research = true;          // false: the player buys no cash research (epic still)
    std::string prestige = "off";  // with ads, when the prestige ad is taken: off, worth, top
    double awayHours = 0.0;        // every day away for this long, a night (0: never)
    double sittingHours = 2.0;  // the casual player's: two sittings a day this long, away between
    bool viaScreen = false;     // the player taps the drawn buttons (no research, rewards, ads)
    std::string shotsDir;       // with viaScreen: pictures of the first screen and first presses
    std::string fromDir;        // start from this save (read only)
    std::string outDir;         // timeline.csv and chart.svg
    std::string contentDir;
    std::string balanceFile;  // targets; default <content>/BALANCE.md
    // The world view and the interface's layout (HostOptions::views): off, since nothing is
    // drawn; a player that taps the drawn interface turns them on.
    bool views = false;
};

// A floor of one world for the step figure: its time played, and whether it was bought with what
// a windfall (an absence, a time warp) paid.
struct FloorTime {
    double seconds;
    bool paidByWindfall = false;
};

// What a windfall (a return from an absence, a time warp) paid, as the player spends it: cash
// goes in the order it came, so once the cash held falls below what is left of the pay, the rest
// of it has been spent. A windfall on top of one not spent yet adds to it.
class WindfallPay {
public:
    void Paid(double cash) {
        m_paid = m_left = (Unspent() ? m_left : 0.0) + (cash > 0.0 ? cash : 0.0);
    }
    void Held(double cash) { m_left = cash < m_left ? (cash > 0.0 ? cash : 0.0) : m_left; }
    // At least a hundredth of the pay is still held: what is bought now is bought with it.
    bool Unspent() const { return m_paid > 0.0 && m_left >= 0.01 * m_paid; }

private:
    double m_paid = 0.0, m_left = 0.0;
};

// The largest ratio of a floor's time to the longer of the two floors before it in the world,
// floors under `shortest` seconds counting as that and only longer floors judged. Floors bought
// with a windfall do not count among the two: the next floor is judged against the floors before
// it and the longest of those bought since (none before it: not judged). Times count in whole
// milliseconds.
double LargestFloorStep(const std::vector<FloorTime>& floors, double shortest = 300.0);

// Plays the real game on a memory store and a fake clock as fast as it can, with an auto-player
// acting through the same operations as the buttons. Prints milestones and the balance targets.
// Returns 0, 1 when a target is missed, 2 on bad options or files.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
