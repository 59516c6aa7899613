#include "ui/MsgTipWindow.h"

#include "platform/core/Log.h"
#include "ui/WindowMgr.h"

namespace game {
namespace {
std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

void MsgTipWindow::ShowTip(std::string_view titleStr) {
    Last() = std::string(titleStr);
    platform::Log::Info("MsgTip: " + Last());
    WindowMgr::Instance().OpenWindow<MsgTipWindow>();
}

const std::string& MsgTipWindow::LastTip() {
    return Last();
}

}  // namespace game
