/*
 * Fills a window's settings from its template's JSON: two kinds of enum are translated from names
 * through tables, and the other fields are read by key straight into the members.
 */
#include "ui/WindowInfo.h"

#include <nlohmann/json.hpp>

#include "platform/ui/JsonFields.h"

namespace game {
namespace {
// One table serves opening and closing, so a new animation name works for both. At namespace scope
// the list's backing array lasts as long as the program runs.
const std::initializer_list<std::pair<const char*, OpenAnimType>> kAnims = {
    {"None", OpenAnimType::None},
    {"Position", OpenAnimType::Position},
    {"Scale", OpenAnimType::Scale},
    {"Alpha", OpenAnimType::Alpha},
    {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
    {"Custom", OpenAnimType::Custom}};
}

void WindowInfo::ReadFields(const nlohmann::json& j) {
    using namespace platform::ui_json;
    EnumField(j, "windowType", windowType,
              {{"Normal", WindowType::Normal},
               {"Modal", WindowType::Modal},
               {"Tips", WindowType::Tips},
               {"System", WindowType::System}});
    EnumField(j, "openAnimType", openAnimType, kAnims);
    EnumField(j, "closeAnimType", closeAnimType, kAnims);
    Get(j, "animTime", animTime);
    Get(j, "closeOnEmpty", closeOnEmpty);
    Get(j, "mask", mask);
    Vec3(j, "defaultPos", defaultPos);
    Vec3(j, "openPos", openPos);
    Get(j, "group", group);
}

}  // namespace game
