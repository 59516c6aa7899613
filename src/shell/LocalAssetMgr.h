#pragma once

#include "shell/Singleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

// A loaded text asset: its name (last path part) and its text.
struct TextAsset {
    std::string name;
    std::string text;
};

// Loads assets that ship with the game from the content root, by kind and folder.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";

    void Init() {}
    void Clear() {}

    // Table text at "refdata/" + name (file <root>/refdata/<name>.tsv). Calls back once, with
    // nullptr after logging "Failed Load_RefData from <path>" when it cannot be loaded.
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);
};

}  // namespace game
