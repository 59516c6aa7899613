/*
 * Opens the window that fits a tip, fills it and hands the tip back when the player is done.
 * OpenTipWindow runs the open action and picks the window by name; each OpenWindow stores the tip
 * in the instance before WindowMgr opens it, because the pre-open step reads it from there. The
 * stored pointer also marks who still has to return the tip: button actions clear it before
 * closing, and a window closed with it still set recycles the tip itself.
 */
#include "ui/TipWindows.h"

#include "actions/PlayerActions.h"
#include "config/RefMap.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "economy/FactoryMgr.h"
#include "platform/ui/Graphic.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipNewsInfo.h"

namespace game {
namespace {
constexpr std::string_view kAtlas = "UI";

bool IsAnimalFactory(int factoryID) {
    const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID);
    // An ID without a map counts as not an animal factory.
    if (!map) return false;
    const int type = static_cast<int>(map->FactoryType);
    return type >= 1 && type <= 3;
}
}  // namespace

bool OpenTipWindow(TipInfo& tip, int factoryID) {
    // If the action isn't done, no window is touched and the caller gets false.
    if (!actions::OpenTip(tip).done()) return false;
    const std::string_view window = actions::TipWindow(tip);
    if (window == TipGuideWindow::WindowName) TipGuideWindow::OpenWindow(&tip);
    if (window == TipNewsWindow::WindowName) TipNewsWindow::OpenWindow(&tip);
    if (window == TipGiftWindow::WindowName) TipGiftWindow::OpenWindow(&tip);
    if (window == GoldItemWindow::WindowName) GoldItemWindow::OpenWindow(&tip, factoryID);
    return true;
}

// ---- base ----

template <class T>
void TipInfoWindow<T>::OnPreClose() {
    // A pointer still set here means that no button action took the tip, so it is recycled now.
    // After Closed() it is null and this step is skipped.
    if (tipInfo) tipInfo->Recycle();
    tipInfo = nullptr;
}

template <class T>
void TipInfoWindow<T>::OnCloseClick() {
    if (tipInfo) actions::CloseTip(*tipInfo);
    Closed();
}

template <class T>
void TipInfoWindow<T>::OnOKClick() {
    if (tipInfo) actions::TakeTip(*tipInfo);
    Closed();
}

// These template members are defined in this source file, so they are instantiated here for the
// other sources to link against. A new window built on TipInfoWindow needs its own line.
template class TipInfoWindow<TipGuideWindow>;
template class TipInfoWindow<TipNewsWindow>;
template class TipInfoWindow<TipGiftWindow>;

// ---- guide ----

void TipGuideWindow::OpenWindow(TipInfo* tip) {
    TipGuideWindow* w = Instance();
    if (!w) return;
    w->tipInfo = tip;
    // The cast also fails for a null tip, so both cases log and leave the window without a tip.
    if (!dynamic_cast<TipGuideInfo*>(tip)) {
        platform::Log::Error("tipGuideInfo cant be null");
        w->tipInfo = nullptr;
        return;
    }
    WindowMgr::Instance().OpenWindow<TipGuideWindow>();
}

void TipGuideWindow::InitCtrl() {
    // The base finds the shared controls, such as imgIcon and txtBtn, that Refresh writes to; the
    // override adds only its own.
    TipInfoWindow::InitCtrl();
    txtDesc = Need(gameObject(), nodes::tip_guide_window::Desc);
}

void TipGuideWindow::Refresh() {
    auto* guide = dynamic_cast<TipGuideInfo*>(tipInfo);
    if (!guide) return;
    Util::SetText(txtDesc, guide->refTipGuide->Desc);
    Util::SetSprite(imgIcon, guide->GetIconStr(false, 0), kAtlas);
    Util::SetText(txtBtn, guide->GetBtnText());
}

// ---- news ----

void TipNewsWindow::OpenWindow(TipInfo* tip) {
    // Checked before the instance is fetched, so a tip of another family leaves the window's
    // current state alone.
    if (!dynamic_cast<TipNewsInfo*>(tip)) return;
    TipNewsWindow* w = Instance();
    if (!w) return;
    w->tipInfo = tip;
    WindowMgr::Instance().OpenWindow<TipNewsWindow>();
}

void TipNewsWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    txtNewsTitle = Need(gameObject(), nodes::tip_news_window::Title);
    txtDesc = Need(gameObject(), nodes::tip_news_window::Desc);
}

void TipNewsWindow::Refresh() {
    auto* news = dynamic_cast<TipNewsInfo*>(tipInfo);
    if (!news) return;
    Util::SetText(txtNewsTitle, news->refTipNews->Title);
    Util::SetText(txtDesc, news->refTipNews->Desc);
}

// ---- cash gift ----

void TipGiftWindow::OpenWindow(TipInfo* tip) {
    TipGiftWindow* w = Instance();
    if (!w) return;
    auto* gift = dynamic_cast<TipGiftInfo*>(tip);
    if (!gift) {
        platform::Log::Error("tipGiftInfo cant be null");
        return;
    }
    w->tipInfo = tip;
    // The offer is read once and kept, so the plain amount and the ad amount on screen both derive
    // from the same figure.
    w->reward = gift->Offer();
    WindowMgr::Instance().OpenWindow<TipGiftWindow>();
}

void TipGiftWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    namespace n = nodes::tip_gift_window;
    imgRewardIcon = Need(gameObject(), n::RewardIcon);
    imgCountIcon = Need(gameObject(), n::CountIcon);
    txtDesc = Need(gameObject(), n::Desc);
    txtRewardCount = Need(gameObject(), n::Count);
    btnAD = Need(gameObject(), n::Ad);
    imgAD = Need(gameObject(), n::AdIcon);
    txtAdMul = Need(gameObject(), n::AdMul);
    txtADReward = Need(gameObject(), n::AdReward);
    Util::SetText(txtAdMul, "x" + std::to_string(TipGiftInfo::kAdRewardMul));
    SetShown(btnOK, false);
}

void TipGiftWindow::Refresh() {
    auto* gift = dynamic_cast<TipGiftInfo*>(tipInfo);
    Util::SetText(txtTitle, "RANDOM GIFT");
    if (gift) {
        Util::SetSprite(imgIcon, gift->GetIconStr(true, 0), kAtlas);
        Util::SetText(txtDesc, gift->refTipGift->Desc);
    }
    Util::SetText(txtRewardCount, BigNum(reward));
    Util::SetText(txtADReward, BigNum(TipGiftInfo::Reward(reward, true)));
}

void TipGiftWindow::OnPreOpen() {
    TipInfoWindow::OnPreOpen();
    // Hidden again at each opening, because the sequence of an earlier opening may have left the
    // button showing.
    SetShown(btnOK, false);
    // A sequence left from an earlier opening would show the button too soon: closed and reopened
    // after 1 s, its 2 s would end 1 s into the new opening.
    if (coDelay) CoDelegator::StopSequence(coDelay);
    coDelay = CoDelegator::StartSequence(ShowOKLater());
}

Routine TipGiftWindow::ShowOKLater() {
    co_await WaitForSeconds{2.f};
    SetShown(btnOK, true);
    // The sequence is over, so the next opening finds no handle to stop.
    coDelay = {};
}

void TipGiftWindow::InitMsg() {
    TipInfoWindow::InitMsg();
    m_binds.On(btnAD, [this] { OnADClick(); });
}

void TipGiftWindow::OnOKClick() {
    if (tipInfo) actions::TakeTip(*tipInfo);
    Closed();
}

void TipGiftWindow::OnADClick() {
    auto* gift = dynamic_cast<TipGiftInfo*>(tipInfo);
    if (!gift) return;
    // The window is looked up again when the call-back runs, since it may no longer exist by then.
    // Closed() then clears the tip, so that closing doesn't recycle it.
    actions::TakeTipGiftWithAd(*gift, [] {
        if (TipGiftWindow* w = Instance()) w->Closed();
    });
}

// ---- treasure chest ----

void GoldItemWindow::OpenWindow(TipInfo* tip, int id) {
    auto* gift = dynamic_cast<TipGiftInfo*>(tip);
    if (!gift) {
        platform::Log::Error("tipGiftInfo cant be null");
        return;
    }
    GoldItemWindow* w = Instance();
    if (!w) return;
    // OnPreOpen reads all three values, so they are set before the window is opened.
    w->tipGiftInfo = gift;
    w->factoryID = id;
    w->reward = gift->Offer();
    WindowMgr::Instance().OpenWindow<GoldItemWindow>();
}

void GoldItemWindow::InitCtrl() {
    namespace n = nodes::gold_item_window;
    btnSell = Need(gameObject(), n::Sell);
    txtTitle = Need(gameObject(), n::Title);
    txtDesc = Need(gameObject(), n::Desc);
    txtCount = Need(gameObject(), n::Count);
    imgIcon = Need(gameObject(), n::Icon);
}

void GoldItemWindow::OnPreOpen() {
    // Title, text and icon are written only for factory types 1 to 3; for others they keep what
    // they held. The amount is written in both cases.
    if (IsAnimalFactory(factoryID)) {
        Util::SetText(txtTitle, "TREASURE CHEST!");
        Util::SetText(txtDesc,
                      "Great, we got a treasure chest. You can get a lot of money by selling it!");
        if (tipGiftInfo)
            Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(false, factoryID), kAtlas);
    }
    Util::SetText(txtCount, BigNum(reward));
}

void GoldItemWindow::InitMsg() {
    m_binds.On(btnSell, [this] { OnSellClick(); });
}

void GoldItemWindow::ClearMsg() {
    m_binds.Clear();
}

void GoldItemWindow::OnPreClose() {
    // Reached with a chest only when it wasn't sold, as a sale clears the pointer first.
    if (tipGiftInfo) tipGiftInfo->Recycle();
    tipGiftInfo = nullptr;
}

void GoldItemWindow::OnSellClick() {
    if (!tipGiftInfo) return;
    // The sale pays, returns the chest to its group and asks for an interstitial.
    actions::TakeTip(*tipGiftInfo);
    // Cleared before closing so that OnPreClose doesn't recycle a chest the sale has already
    // returned; a further click also stops at the null check.
    tipGiftInfo = nullptr;
    CloseWindow();
}

}  // namespace game
