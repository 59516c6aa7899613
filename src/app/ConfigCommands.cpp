#include <ostream>

#include "app/Console.h"
#include "shell/SettingsMgr.h"
#include "shell/ToolMgr.h"

namespace game {
namespace {

std::string Fmt(ConsoleContext& c, const Args& a) {
    double value = 0;
    if (a.size() != 1 || !ParseDouble(a[0], value)) return "expected: fmt NUMBER";
    c.out << ToolMgr::Instance().ACNum(value, false, 3) << "\n";
    return "";
}

std::string Notation(ConsoleContext& c, const Args& a) {
    auto& settings = SettingsMgr::Instance();
    if (a.size() > 1) return "expected: notation [suffix|scientific|engineering]";
    if (a.size() == 1) {
        NumberNotation notation{};
        if (!SettingsMgr::ParseNotation(a[0], notation))
            return "expected: notation [suffix|scientific|engineering]";
        settings.SetNotation(notation);
    }
    c.out << "notation " << SettingsMgr::NotationName(settings.Notation()) << "\n";
    return "";
}

// Reads the unit table, which start-up loads.
constexpr ConsoleCommand kConfigCommands[] = {
    {"fmt", "fmt NUMBER", "print NUMBER in the big-number notation of the amounts on screen", Fmt,
     true, false},
    {"notation", "notation [suffix|scientific|engineering]",
     "show or set how amounts are written (saved; default suffix: 12.34K)", Notation},
};

}  // namespace

std::span<const ConsoleCommand> ConfigCommands() {
    return kConfigCommands;
}

}  // namespace game
