#include <ostream>

#include "app/Console.h"
#include "shell/ToolMgr.h"

namespace game {
namespace {

std::string Fmt(ConsoleContext& c, const Args& a) {
    double value = 0;
    if (a.size() != 1 || !ParseDouble(a[0], value)) return "expected: fmt NUMBER";
    c.out << ToolMgr::Instance().ACNum(value, false, 3) << "\n";
    return "";
}

// Reads the unit table, which start-up loads.
constexpr ConsoleCommand kConfigCommands[] = {
    {"fmt", "fmt NUMBER", "print NUMBER in the big-number notation of the amounts on screen", Fmt,
     true, false},
};

}  // namespace

std::span<const ConsoleCommand> ConfigCommands() {
    return kConfigCommands;
}

}  // namespace game
