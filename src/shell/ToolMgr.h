#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Color.h"
#include "shell/Singleton.h"

namespace game {

enum class NumberNotation;

// Number and time texts, random and interpolation helpers.
class ToolMgr : public Singleton<ToolMgr> {
public:
    // Big-number text: the value divided by 1000 while it is at least 10^unitCount, with two,
    // one or no decimals, and the unit suffix of the units table ("12.34K"). A figure that
    // rounds up to 10^unitCount stays in its unit ("1000K") unless `carryToNextUnit` is set
    // (then 999.996K is "1M").
    // In the player's notation (exponents instead of suffixes when the setting asks for them).
    std::string ACNum(double num, bool getFloat, int unitCount) const;
    // The same in the given notation (the settings window's samples).
    std::string ACNum(double num, bool getFloat, int unitCount, NumberNotation notation) const;
    // The same with no decimals (999.5K is "1000K", or "1M" when carrying).
    std::string ACNumToRound(double num, int unitCount) const;
    // Suffix of a unit level (the number of divisions by 1000); "" outside the table.
    std::string GetUnit(int Units) const;
    // A rounded-up figure moves to the next unit (the publisher settings' "notationCarries").
    bool carryToNextUnit = false;
    // "mm:ss"; "--:--" for 0 unless containZero.
    std::string GetTimeDesc(float _second, bool containZero) const;
    // Uniform random integer from min to max, both included.
    int RangeWithMax(int min, int max) const;

    static int Lerp(int a, int b, float t);
    static int64_t Lerp(int64_t a, int64_t b, float t);
    // An HTML colour text ("#FFF358FF", "#FFF", "red"); logs "Hex ..." and gives a clear colour
    // otherwise.
    static platform::Color HexToColor(std::string_view hex);
    static std::optional<platform::Color> ParseHtmlColor(std::string_view hex);
    // pos1 rotated by angle degrees around centerPos: about the y axis, else about the z axis.
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                               bool yAxis);
};

}  // namespace game
