#include "shell/LocalAssetMgr.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace game {

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    auto text = platform::Resources::ReadText(path, ".tsv");
    if (!text) {
        platform::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    TextAsset asset{std::string(name), std::move(*text)};
    callback(&asset);
}

}  // namespace game
