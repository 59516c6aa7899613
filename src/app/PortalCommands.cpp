/*
 * Gives the console its portal command, which presses the portal through the shared player action
 * and prints where it led before reporting the result.
 */
#include <ostream>

#include "actions/PlayerActions.h"
#include "app/Console.h"
#include "economy/FactoryMgr.h"

namespace game {
namespace {

std::string Portal(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: portal";
    auto& mgr = FactoryMgr::Instance();
    // Read before the action, so the line below can name the world left and tell whether the round
    // moved.
    const int from = mgr.CurWorldID(), round = mgr.Round();
    const ActionResult result = actions::EnterPortal();
    if (result.done()) {
        c.out << "portal: world " << from << " -> world " << mgr.CurWorldID();
        // Printed one higher than stored: 1 shows as round 2.
        if (mgr.Round() != round) c.out << " round " << mgr.Round() + 1;
        c.out << ", factory " << mgr.CurFactoryID() << "\n";
    }
    return Report(c, result, "portal");
}

constexpr ConsoleCommand kPortalCommands[] = {
    {"portal", "portal",
     "at the last factory of a complete world: the portal button, then the new world's enter "
     "button",
     Portal},
};

}  // namespace

std::span<const ConsoleCommand> PortalCommands() {
    return kPortalCommands;
}

}  // namespace game
