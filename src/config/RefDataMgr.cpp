#include "config/RefDataMgr.h"

#include "platform/Log.h"

namespace game {

Sequence RefDataMgr::Init() {
    platform::Log::Info("RefDataMgr Init Start!!!");
    co_await NextFrame{};
    platform::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace game
