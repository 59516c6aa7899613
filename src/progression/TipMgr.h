#pragma once

#include <memory>
#include <vector>

#include "shell/Singleton.h"

namespace game {

class TipGift;
class TipGuide;
class TipInfo;
class TipNews;

// The three tip families, advanced every frame of play.
class TipMgr : public Singleton<TipMgr> {
public:
    TipMgr();
    ~TipMgr() override;

    void Init();
    void Update();
    void Clear();
    // No gift and no guide tip is out.
    bool CanShowNews() const;

    // Tips out now (buttons or open windows), in the order they came out.
    const std::vector<TipInfo*>& OutTips() const { return m_outTips; }
    void AddOutTip(TipInfo* tip) { m_outTips.push_back(tip); }
    void RemoveOutTip(TipInfo* tip);

    std::unique_ptr<TipGift> tipGift;
    std::unique_ptr<TipGuide> tipGuide;
    std::unique_ptr<TipNews> tipNews;

private:
    std::vector<TipInfo*> m_outTips;
};

}  // namespace game
