/*
 * Adds a single console command that saves the current frame to a file; WriteScreenshot reports
 * through its returned text, which is empty on success.
 */
#include "app/Console.h"
#include "app/GameHost.h"

namespace game {
namespace {

std::string Screenshot(ConsoleContext& c, const Args& a) {
    if (a.size() != 1) return "expected: screenshot FILE";
    // The display is dereferenced below, so a host without one stops here.
    if (!c.host.display()) return "cannot take a screenshot: this host has no display";
    return WriteScreenshot(*c.host.display(), a[0]);
}

constexpr ConsoleCommand kDrawCommands[] = {
    {"screenshot", "screenshot FILE", "draw the current frame and write it as a PNG", Screenshot,
     false, false},
};

}  // namespace

std::span<const ConsoleCommand> DrawCommands() {
    return kDrawCommands;
}

}  // namespace game
