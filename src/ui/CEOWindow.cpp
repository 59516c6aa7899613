/*
 * Shows the CEOs as a list with a hire panel, and a single CEO in an upgrade window. CEOWindow
 * keeps one CEOView per row, refills them before it opens and again on each CEOUpgrade message,
 * and clones rows from a hidden template as needed. Clicks go to the player actions, which do the
 * work; the list redraws through the message, while the upgrade window redraws itself after a
 * successful level-up. Both build their skill text with CEOSkillText.
 */
#include "ui/CEOWindow.h"

#include <fmt/format.h>

#include <cmath>

#include "actions/PlayerActions.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "progression/FormatText.h"
#include "ui/WindowNodes.h"

namespace game {
namespace {
constexpr std::string_view kAtlas = "UI";

std::string CEOCost(const CEOInfo& info) {
    return BigNum(info.GetCost());
}
}  // namespace

std::string CEOSkillText(const CEOInfo& info) {
    std::string text;
    const auto& skills = info.skillList();
    for (size_t i = 0; i < skills.size(); ++i) {
        const RefCEOSkill* skill = skills[i];
        float v = std::fabs(skill->Add) * static_cast<float>(info.Lv());
        // AwayTime is shown as a plain amount, the others as a percentage. At level 3 an Add of
        // -0.2 becomes 60 and reads -60, while an AwayTime Add of 2 reads +6.
        if (skill->CEOSkillType != CEOSkillType::AwayTime) v *= 100.f;
        // The sign says what the skill does, even at level 0 ("-0%" off a price); one decimal
        // at most, so float noise (60.000004) does not show.
        const std::string sign = skill->Add < 0.f ? "-" : "+";
        text += FormatText(skill->Desc, sign + fmt::format("{}", std::round(v * 10.f) / 10.f));
        if (i + 1 < skills.size()) text += "\n";
    }
    return text;
}

// ---- CEOView ----

CEOView::CEOView(platform::SceneObject* row) : go(row) {
    namespace n = nodes::ceo_row;
    imgIcon = Need(go, n::Icon);
    txtLv = Need(go, n::Level);
    txtTitle = Need(go, n::Title);
    txtDesc = Need(go, n::Desc);
    txtCost = Need(go, n::Cost);
    btnUpgrade = Need(go, n::Upgrade);
    imgLock = Need(go, n::Lock);
    // The listener holds this pointer, so the view must stay at its address while the row can be
    // clicked. RefreshList creates each view on the heap for the list, so a growing list does not
    // move it.
    if (btnUpgrade) btnUpgrade->onClick.Add([this] { OnUpgradeClick(); });
}

void CEOView::SetData(CEOInfo* info) {
    ceoInfo = info;
    // The icon does not depend on the level, so it is set here and left alone by Refresh.
    if (info) Util::SetSprite(imgIcon, info->refCEO()->Icon, kAtlas);
    SetShown(go, true);
    Refresh();
}

void CEOView::Refresh() {
    if (!ceoInfo) return;
    const int lv = ceoInfo->Lv();
    Util::SetText(txtLv, "Lv {0}", lv);
    Util::SetText(txtTitle, ceoInfo->refCEO()->Name);
    Util::SetText(txtDesc, CEOSkillText(*ceoInfo));
    Util::SetText(txtCost, CEOCost(*ceoInfo));
    // Level 0 shows the lock, levels from 1 to below MAX_LV show the button, and MAX_LV shows
    // neither.
    SetShown(btnUpgrade, lv > 0 && lv < CEOInfo::MAX_LV);
    SetShown(imgLock, lv < 1);
}

void CEOView::Clear() {
    // The row is only hidden; it stays in the list and SetData shows it again when it is needed.
    SetShown(go, false);
}

void CEOView::OnUpgradeClick() {
    // The result is not used and nothing is redrawn here; the row is refreshed when the window
    // gets CEOUpgrade.
    if (ceoInfo) actions::LevelCEO(*ceoInfo);
}

// ---- CEOWindow ----

void CEOWindow::InitCtrl() {
    namespace n = nodes::ceo_window;
    btnClose = Need(gameObject(), n::Close);
    hire = Need(gameObject(), n::Hire);
    txtHireCost = Need(hire, nodes::ceo_hire::Cost);
    btnHire = Need(hire, nodes::ceo_hire::Button);
    rowTemplate = Need(gameObject(), n::Row);
    SetShown(rowTemplate, false);
}

void CEOWindow::OnPreOpen() {
    // The window does not listen while closed, so changes made in that time are picked up here,
    // before it becomes visible.
    RefreshList();
}

void CEOWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    m_binds.On(btnHire, [this] { OnHireClick(); });
    Send::RegisterMsg(SendType::CEOUpgrade, BroadcastCallBack::Make<&CEOWindow::CEOUpgrade>(this));
}

void CEOWindow::ClearMsg() {
    m_binds.Clear();
    // Must name the same message, method and object as InitMsg, so that the registration made
    // there is the one removed.
    Send::UnregisterMsg(SendType::CEOUpgrade,
                        BroadcastCallBack::Make<&CEOWindow::CEOUpgrade>(this));
}

void CEOWindow::CEOUpgrade(Payload) {
    RefreshList();
}

void CEOWindow::RefreshList() {
    const auto& ceos = CEOMgr::Instance().infoList();
    for (size_t i = 0; i < ceos.size(); ++i) {
        // Existing rows are reused by position and only the missing ones are cloned. If there is
        // no template or a clone fails, the remaining CEOs get no row.
        if (i >= viewList.size()) {
            if (!rowTemplate) break;
            platform::SceneObject* row =
                platform::Template::Clone(*rowTemplate, rowTemplate->transform()->parent());
            if (!row) break;
            row->SetName("CEO" + std::to_string(i + 1));
            viewList.push_back(std::make_unique<CEOView>(row));
        }
        // The view gets a plain pointer and does not own the CEO, so it relies on the manager's
        // entry outliving its use.
        viewList[i]->SetData(ceos[i].get());
    }
    // Hides rows left over from a longer list; after an early break there are none.
    for (size_t i = ceos.size(); i < viewList.size(); ++i) viewList[i]->Clear();
    SetShown(hire, CEOMgr::Instance().HasCEOLock());
    const double price = CEOMgr::Instance().GetHireCost(0);
    // Any price below 1 reads as Free, so 0.5 does too.
    Util::SetText(txtHireCost, price < 1.0 ? std::string("Free") : BigNum(price));
}

void CEOWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<CEOWindow>();
}

void CEOWindow::OnHireClick() {
    actions::HireCEO();
}

// ---- CEOUpgradeWindow ----

void CEOUpgradeWindow::InitCtrl() {
    namespace n = nodes::ceo_upgrade_window;
    btnClose = Need(gameObject(), n::Close);
    txtTitle = Need(gameObject(), n::Title);
    imgIcon = Need(gameObject(), n::Icon);
    txtDesc = Need(gameObject(), n::Desc);
    txtSkillDesc = Need(gameObject(), n::SkillDesc);
    btnHire = Need(gameObject(), n::Hire);
    txtCost = Need(gameObject(), n::Cost);
}

void CEOUpgradeWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    m_binds.On(btnHire, [this] { OnHireClick(); });
}

void CEOUpgradeWindow::ClearMsg() {
    m_binds.Clear();
}

void CEOUpgradeWindow::SetData(CEOInfo* info) {
    ceoInfo = info;
    // This window registers for no messages, so new data is shown only through this call or after
    // its own level-up.
    Refresh();
}

void CEOUpgradeWindow::Refresh() {
    if (!ceoInfo) return;
    const int lv = ceoInfo->Lv();
    const RefCEO* ref = ceoInfo->refCEO();
    Util::SetText(txtTitle, ref->Name);
    Util::SetSprite(imgIcon, ref->Icon, kAtlas);
    Util::SetText(txtDesc, ref->Desc);
    Util::SetText(txtSkillDesc, CEOSkillText(*ceoInfo));
    // At MAX_LV there is no next level to pay for, so the label reads Max and the button is
    // hidden.
    Util::SetText(txtCost, lv < CEOInfo::MAX_LV ? CEOCost(*ceoInfo) : std::string("Max"));
    SetShown(btnHire, lv < CEOInfo::MAX_LV);
}

void CEOUpgradeWindow::OnHireClick() {
    if (!ceoInfo || ceoInfo->Lv() > 4) return;
    // A refused level-up leaves the texts as they are, since nothing has changed.
    if (!actions::LevelCEO(*ceoInfo).done()) return;
    Refresh();
}

void CEOUpgradeWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<CEOUpgradeWindow>();
}

}  // namespace game
