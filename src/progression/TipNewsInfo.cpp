/*
 * Makes a news item usable from the start, without a cooldown, and gives it the same icon for
 * button and window.
 */
#include "progression/TipNewsInfo.h"

#include "progression/TipNews.h"

namespace game {

TipNewsInfo::TipNewsInfo(TipNews* group, const RefTipNews* ref)
    : TipInfo(TipType::News, group), tipNews(group), refTipNews(ref) {
    canUse = true;
}

std::string TipNewsInfo::GetIconStr(bool /*isBtnIcon*/, int /*factoryID*/) const {
    return "iconNews";
}

}  // namespace game
