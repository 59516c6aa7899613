#include "app/Console.h"
#include "app/GameHost.h"

namespace game {
namespace {

std::string Screenshot(ConsoleContext& c, const std::vector<std::string>& a) {
    if (a.size() != 1) return "expected: screenshot FILE";
    if (!c.host.display()) return "cannot take a screenshot: this host has no display";
    return c.host.display()->Screenshot(a[0]);
}

}  // namespace

void AddDrawCommands(CommandList& list) {
    list.push_back({"screenshot", "screenshot FILE", "draw the current frame and write it as a PNG",
                    Screenshot});
}

}  // namespace game
