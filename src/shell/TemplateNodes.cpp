/*
 * Names the template behind a scene object and logs lookups that found nothing, where Need sends
 * each miss, so that a lookup repeated every frame gives one line.
 */
#include "shell/TemplateNodes.h"

#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace game {

std::string TemplateNameOf(const platform::Transform* t) {
    // Starts at t itself, so the nearest object with a source template decides.
    for (; t; t = t->parent()) {
        if (const platform::Template* source = t->gameObject()->sourceTemplate())
            return source->source();
    }
    return "(no template)";
}

void ReportMissingNode(const platform::Transform* from, std::string_view path,
                       std::string_view component) {
    static std::set<std::pair<std::string, std::string>> reported;
    std::string where = TemplateNameOf(from);
    std::string full = from ? from->gameObject()->name() + "/" + std::string(path)
                            : std::string(path);
    // The component is not in the key: a second miss at the same node stays silent.
    if (!reported.emplace(where, full).second) return;
    std::string text = "template " + where + ": no node \"" + full + "\"";
    if (!component.empty()) text += " with a " + std::string(component);
    platform::Log::Error(text);
}

}  // namespace game
