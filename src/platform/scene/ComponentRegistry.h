#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/scene/SceneObject.h"

namespace platform {

// Component types that templates can carry, by type name. A factory adds its component to the
// object and configures it from the component's JSON object (the "type" key and its fields);
// it returns nullptr when it could not build one (after logging why).
class ComponentRegistry {
public:
    using Factory = std::function<Component*(SceneObject& object, const nlohmann::json& fields)>;

    // The registry templates use unless told otherwise.
    static ComponentRegistry& Global();

    // A second registration under the same name replaces the first.
    void Register(std::string typeName, Factory factory);
    // Default-constructed T; then T::ReadFields(const nlohmann::json&) when T has one.
    template <class T>
    void Register(std::string typeName) {
        Register(std::move(typeName),
                 [](SceneObject& object, const nlohmann::json& fields) -> Component* {
                     T* c = object.template AddComponent<T>();
                     if constexpr (requires { c->ReadFields(fields); }) c->ReadFields(fields);
                     return c;
                 });
    }
    void Unregister(std::string_view typeName);
    bool Has(std::string_view typeName) const;
    const Factory* Find(std::string_view typeName) const;

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace platform
