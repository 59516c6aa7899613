#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Sprite.h"
#include "platform/audio/AudioClip.h"
#include "shell/Singleton.h"

namespace platform {
class Template;
}  // namespace platform

namespace game {

// A loaded text asset: its name (last path part) and its text.
struct TextAsset {
    std::string name;
    std::string text;
};

// Loads assets that ship with the game from the content root, by kind and folder. Templates,
// sprites and clips are loaded once and cached by path; the pointers stay valid for the run.
// A missing asset logs the loader's error line and gives nullptr (nothing is cached for it).
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";

    LocalAssetMgr();
    ~LocalAssetMgr();
    void Init() {}
    void Clear() {}

    // Table text at "refdata/" + name (file <root>/refdata/<name>.tsv). Calls back once, with
    // nullptr after logging "Failed Load_RefData from <path>" when it cannot be loaded.
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);

    // Window template "ui/Win_" + name.
    const platform::Template* Load_UI(std::string_view name);
    // Interface template "ui/Prefab/" + name.
    const platform::Template* Load_UITemplate(std::string_view name);
    // Scene object template "Prefab/" + name (name may hold a folder: "Product/Battery_1").
    const platform::Template* Load_Template(std::string_view name);
    // Sprite "Atlas/<pack>/<name>".
    const platform::Sprite* Load_UISprite(std::string_view pack, std::string_view name);
    const platform::Sprite* Load_AvatarSprite(std::string_view name) {
        return Load_UISprite("Avatar", name);
    }
    const platform::Sprite* Load_AnimSprite(std::string_view name) {
        return Load_UISprite("Anim", name);
    }
    // Sound clip "Sound/" + name.
    const platform::AudioClip* Load_Music(std::string_view name);
    // Scenes are not loaded from packages in this game: logs the warning "Load_Scene : <name>".
    void Load_Scene(std::string_view name);

private:
    const platform::Template* LoadTemplate(const std::string& path, std::string_view errorPrefix);

    std::map<std::string, std::unique_ptr<platform::Template>, std::less<>> m_templates;
    std::map<std::string, std::unique_ptr<platform::Sprite>, std::less<>> m_sprites;
    std::map<std::string, std::unique_ptr<platform::AudioClip>, std::less<>> m_clips;
};

}  // namespace game
