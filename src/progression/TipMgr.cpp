/*
 * Owns the three tip families and steps them in a fixed order. News comes last because its step
 * asks CanShowNews, which reads the counts the gift and guide steps may just have changed.
 */
#include "progression/TipMgr.h"

#include <algorithm>

#include "progression/TipGift.h"
#include "progression/TipGuide.h"
#include "progression/TipInfo.h"
#include "progression/TipNews.h"

namespace game {

TipMgr::TipMgr()
    : tipGift(std::make_unique<TipGift>()),
      tipGuide(std::make_unique<TipGuide>()),
      tipNews(std::make_unique<TipNews>()) {}

TipMgr::~TipMgr() = default;

void TipMgr::Init() {
    // The list holds plain pointers to tips that the groups destroy and rebuild in their Init, so
    // it is emptied first.
    m_outTips.clear();
    tipGift->Init();
    tipGuide->Init();
    tipNews->Init();
}

void TipMgr::Update() {
    tipGift->m_Update();
    tipGuide->m_Update();
    tipNews->m_Update();
}

void TipMgr::Clear() {
    tipGift->ClearMsg();
    tipGuide->ClearMsg();
    tipNews->ClearMsg();
}

bool TipMgr::CanShowNews() const {
    return tipGift->curShowCount <= 0 && tipGuide->curShowCount <= 0;
}

void TipMgr::RemoveOutTip(TipInfo* tip) {
    auto it = std::find(m_outTips.begin(), m_outTips.end(), tip);
    // A tip that is not in the list is ignored.
    if (it != m_outTips.end()) m_outTips.erase(it);
}

}  // namespace game
