/*
 * Shows the mission slots as rows cloned from one template and plays the collect animation. A tap
 * calls actions::CollectMission; the MissionComplete message then makes the matching row slide
 * out, and the end of that slide calls Refresh, which fills the row again and slides it in. While
 * inAnim is set Refresh does nothing, so the leaving row keeps its old content, and the final
 * Refresh catches up on changes that came in between.
 */
#include "ui/MissionWindow.h"

#include <algorithm>

#include "actions/PlayerActions.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "ui/WindowNodes.h"

namespace game {

// ---- MissionView ----

MissionView::MissionView(MissionWindow* window, platform::SceneObject* row)
    : go(row), m_window(window) {
    namespace n = nodes::mission_row;
    bg = Need(go, n::Card);
    txtDesc = Need(go, n::Desc);
    imgFill = Need(go, n::Fill);
    txtProgress = Need(go, n::Progress);
    txtReward = Need(go, n::Reward);
    imgBtnLock = Need(go, n::CollectLock);
    btnComplete = Need(go, n::Collect);
}

MissionView::~MissionView() {
    // The tween's callbacks hold this view and its background, so the tween must not outlive them.
    tweener.Kill();
}

platform::TweenHandle MissionView::Slide(float from, float to, std::function<void()> done) {
    platform::RectTransform* target = bg;
    target->SetAnchoredPosition({from, 0.f});
    return platform::Tweens::To(
               [target](float x) {
                   target->SetAnchoredPosition({x, 0.f});
               },
               from, to, 0.5f)
        .OnComplete(std::move(done));
}

void MissionView::SetData(MissionInfo* slot) {
    info = slot;
    if (bg) {
        // Set by CheckComplete when the old mission left towards +750. The refilled row enters
        // from -750 and comes to rest at 0.
        if (refreshX) {
            refreshX = false;
            tweener = Slide(-offsetBgX, 0.f, [this] { tweener = {}; });
        } else if (!tweener) {
            // Set to rest only when no slide is running, or a progress change during the slide-in
            // would make the row jump.
            bg->SetAnchoredPosition(glm::vec2(0.f));
        }
    }
    if (!slot) {
        SetShown(go, false);
        return;
    }
    Util::SetText(txtDesc, slot->GetShowDesc());
    Util::SetText(txtReward, BigNum(slot->Reward()));
    const double target = slot->TargetValue();
    if (imgFill)
        imgFill->fillAmount = target > 0 ? static_cast<float>(slot->CurValue() / target) : 0.f;
    // The count is capped at the target: 130 of 100 reads as 100/100.
    Util::SetText(txtProgress, BigNum(std::min(slot->CurValue(), target)) + "/" + BigNum(target));
    SetShown(imgBtnLock, !slot->CanComplete());
    if (btnComplete && !m_listener)
        m_listener = btnComplete->onClick.Add([this] { OnCollectClick(); });
    // An empty slot may exist as an object of type Null; its row is hidden just like that of a
    // null slot.
    SetShown(go, slot->Type() != MissionType::Null);
}

void MissionView::OnCollectClick() {
    // Taps during a slide are ignored, so a row on its way out cannot be collected twice.
    if (tweener || !info) return;
    actions::CollectMission(info->MissionIndex, WorldPos(btnComplete));
}

bool MissionView::CheckComplete(int slot) {
    if (!info || info->MissionIndex != slot || !bg || !go->activeSelf()) return false;
    refreshX = true;
    tweener.Kill();
    // Starts from where the row is now, so one caught while still sliding in turns to leave
    // without a jump.
    tweener = Slide(bg->anchoredPosition().x, offsetBgX, [this] {
        tweener = {};
        // Must be cleared before Refresh, which would otherwise return at once and leave the row
        // off screen.
        m_window->inAnim = false;
        m_window->Refresh();
    });
    return true;
}

void MissionView::ClearData() {
    if (btnComplete && m_listener) btnComplete->onClick.Remove(m_listener);
    // Back to 0, so the next SetData binds the button again.
    m_listener = 0;
    SetShown(go, false);
}

// ---- MissionWindow ----

void MissionWindow::InitCtrl() {
    namespace n = nodes::mission_window;
    btnClose = Need(gameObject(), n::Close);
    rowTemplate = Need(gameObject(), n::Row);
    txtMore = Need(gameObject(), n::More);
    SetShown(rowTemplate, false);
}

void MissionWindow::OnPreOpen() {
    Refresh();
}

void MissionWindow::InitMsg() {
    m_binds.On(btnClose, [this] { CloseWindow(); });
    Send::RegisterMsg(SendType::MissionValueChange,
                      BroadcastCallBack::Make<&MissionWindow::MissionValueChange>(this));
    Send::RegisterMsg(SendType::MissionComplete,
                      BroadcastCallBack::Make<&MissionWindow::MissionComplete>(this));
}

void MissionWindow::ClearMsg() {
    m_binds.Clear();
    Send::UnregisterMsg(SendType::MissionValueChange,
                        BroadcastCallBack::Make<&MissionWindow::MissionValueChange>(this));
    Send::UnregisterMsg(SendType::MissionComplete,
                        BroadcastCallBack::Make<&MissionWindow::MissionComplete>(this));
}

void MissionWindow::Refresh() {
    if (inAnim) return;
    const auto& slots = MissionMgr::Instance().CurMissionList();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Rows are made when first needed and kept; surplus ones are hidden further down, not
        // destroyed.
        if (i >= viewList.size()) {
            if (!rowTemplate) break;
            platform::SceneObject* row =
                platform::Template::Clone(*rowTemplate, rowTemplate->transform()->parent());
            if (!row) break;
            row->SetName("mission" + std::to_string(i + 1));
            viewList.push_back(std::make_unique<MissionView>(this, row));
        }
        viewList[i]->SetData(slots[i].get());
    }
    for (size_t i = slots.size(); i < viewList.size(); ++i) viewList[i]->ClearData();
    const bool waiting = std::any_of(slots.begin(), slots.end(), [](const auto& s) {
        return !s || s->Type() == MissionType::Null;
    });
    SetShown(txtMore, waiting);
}

void MissionWindow::MissionValueChange(Payload) {
    Refresh();
}

void MissionWindow::MissionComplete(Payload objs) {
    const int slot = objs[0].Get<int32_t>();
    inAnim = true;
    bool sliding = false;
    // CheckComplete stands first in the "or", so every row is asked even after one has started to
    // slide.
    for (auto& v : viewList) sliding = v->CheckComplete(slot) || sliding;
    // No row showed that slot: nothing slides, so nothing would end the wait.
    if (!sliding) {
        inAnim = false;
        Refresh();
    }
}

}  // namespace game
