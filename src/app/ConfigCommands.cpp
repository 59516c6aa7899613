/*
 * Prints or changes the player's settings from console lines: number notation, music, vibration
 * and battery saver, and formats single numbers. A command without an argument only reads
 * SettingsMgr; with one it checks the word first, then changes the setting through an action. The
 * three on/off commands share Switch, which gets the current state and the action as arguments.
 */
#include <ostream>

#include "actions/PlayerActions.h"
#include "app/Console.h"
#include "shell/SettingsMgr.h"
#include "shell/ToolMgr.h"

namespace game {
namespace {

// ParseDouble takes the whole argument or nothing, so "12x" gives the usage text and prints no
// number.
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
        // An unknown word returns before the action runs, so the saved notation stays as it was.
        if (!SettingsMgr::ParseNotation(a[0], notation))
            return "expected: notation [suffix|scientific|engineering]";
        actions::SetNotation(notation);
    }
    // Read from the settings after the change, so the line shows what they now hold.
    c.out << "notation " << SettingsMgr::NotationName(settings.Notation()) << "\n";
    return "";
}

// `NAME [on|off]`: shows a switch, or sets it through `set`.
std::string Switch(ConsoleContext& c, const Args& a, std::string_view name, bool now,
                   ActionResult (*set)(bool)) {
    const std::string usage = "expected: " + std::string(name) + " [on|off]";
    // Checked before anything is set: only the exact lower-case words "on" and "off" pass.
    if (a.size() > 1 || (a.size() == 1 && a[0] != "on" && a[0] != "off")) return usage;
    if (a.size() == 1) {
        // From here `now` is the requested state; without an argument it stays the one the caller
        // read.
        now = a[0] == "on";
        set(now);
    }
    c.out << name << (now ? " on" : " off") << "\n";
    return "";
}

std::string Music(ConsoleContext& c, const Args& a) {
    return Switch(c, a, "music", SettingsMgr::Instance().OpenMusic(), actions::SetMusic);
}

std::string Vibrate(ConsoleContext& c, const Args& a) {
    return Switch(c, a, "vibrate", SettingsMgr::Instance().OpenVirate(), actions::SetVibration);
}

std::string Battery(ConsoleContext& c, const Args& a) {
    return Switch(c, a, "battery", SettingsMgr::Instance().BatterySaver(),
                  actions::SetBatterySaver);
}

// Reads the unit table, which start-up loads.
constexpr ConsoleCommand kConfigCommands[] = {
    {"fmt", "fmt NUMBER", "print NUMBER in the big-number notation of the amounts on screen", Fmt,
     true, false},
    {"notation", "notation [suffix|scientific|engineering]",
     "show or set how amounts are written (saved; default suffix: 12.34K)", Notation},
    {"music", "music [on|off]", "show or set the music and sound switch (saved)", Music},
    {"vibrate", "vibrate [on|off]", "show or set the vibration switch (saved)", Vibrate},
    {"battery", "battery [on|off]",
     "show or set the battery saver (saved; the window draws at most 30 frames a second)",
     Battery},
};

}  // namespace

std::span<const ConsoleCommand> ConfigCommands() {
    return kConfigCommands;
}

}  // namespace game
