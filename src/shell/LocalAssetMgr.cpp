/*
 * Builds a content path from a short asset name and a fixed folder prefix, then loads the asset
 * behind it. Templates, sprites and clips share one pattern: look the path up in that kind's map,
 * load on a miss, store the result and hand out a raw pointer. The maps own the assets and nothing
 * here erases an entry, so callers borrow the pointers and must not delete them. Table text is the
 * exception: it is read again on each call and lent to a callback.
 */
#include "shell/LocalAssetMgr.h"

#include <fmt/format.h>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace game {

LocalAssetMgr::LocalAssetMgr() = default;
// Defined here, where Template.h is included, because the header only forward-declares Template
// and destroying the map's unique_ptr values needs the complete type.
LocalAssetMgr::~LocalAssetMgr() = default;

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    auto text = platform::Resources::ReadText(path, ".tsv");
    if (!text) {
        platform::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    // The asset is a local and the callback runs before this method returns, so a callback must
    // copy whatever it wants to keep.
    TextAsset asset{std::string(name), std::move(*text)};
    callback(&asset);
}

const platform::Template* LocalAssetMgr::LoadTemplate(const std::string& path,
                                                      std::string_view errorPrefix) {
    // One map serves three loaders; the full path keeps their entries apart, as with
    // "ui/Win_Shop", "ui/Prefab/Shop" and "Prefab/Shop".
    if (auto it = m_templates.find(path); it != m_templates.end()) return it->second.get();
    std::unique_ptr<platform::Template> t = platform::Template::Load(path);
    if (!t) {
        platform::Log::Error(std::string(errorPrefix) + path);
        return nullptr;
    }
    // Moving the unique_ptr into the map leaves the template at its address, and later insertions
    // do not move it either.
    return m_templates.emplace(path, std::move(t)).first->second.get();
}

const platform::Template* LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Win_" + std::string(name),
                        "Failed UIPrb_Local from ");
}

const platform::Template* LocalAssetMgr::Load_UITemplate(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + std::string(name),
                        "Failed Load_UIPrefab from ");
}

const platform::Template* LocalAssetMgr::Load_Template(std::string_view name) {
    return LoadTemplate("Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

const platform::Sprite* LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const std::string path = fmt::format("Atlas/{0}/{1}", pack, name);
    if (auto it = m_sprites.find(path); it != m_sprites.end()) return it->second.get();
    std::unique_ptr<platform::Sprite> s =
        platform::Sprite::Load(path, std::string(pack), std::string(name));
    if (!s) {
        platform::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
        return nullptr;
    }
    return m_sprites.emplace(path, std::move(s)).first->second.get();
}

const platform::AudioClip* LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = std::string(basic_music) + std::string(name);
    if (auto it = m_clips.find(path); it != m_clips.end()) return it->second.get();
    std::unique_ptr<platform::AudioClip> c = platform::AudioClip::Load(path);
    if (!c) {
        platform::Log::Error("Failed Load_Music from " + path);
        return nullptr;
    }
    return m_clips.emplace(path, std::move(c)).first->second.get();
}

void LocalAssetMgr::Load_Scene(std::string_view name) {
    platform::Log::Warning("Load_Scene : " + std::string(name));
}

}  // namespace game
