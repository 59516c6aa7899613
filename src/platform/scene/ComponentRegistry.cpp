/*
 * Maps component type names to the factories that build them from JSON; the shared registry
 * registers the UI components the first time Global is called.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/ui/UiComponents.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Global() {
    // The engine's own interface components are always there.
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterUiComponents(r);
        return r;
    }();
    return registry;
}

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    m_factories.insert_or_assign(std::move(typeName), std::move(factory));
}

void ComponentRegistry::Unregister(std::string_view typeName) {
    if (auto it = m_factories.find(typeName); it != m_factories.end()) m_factories.erase(it);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return Find(typeName) != nullptr;
}

// The pointer refers to the map's own entry: registering the name again replaces the factory
// behind it, and Unregister ends its validity.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = m_factories.find(typeName);
    return it == m_factories.end() ? nullptr : &it->second;
}

}  // namespace platform
