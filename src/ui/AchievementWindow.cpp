/*
 * Fills a recycled list with achievement rows and shows a completion panel after a successful
 * collect. OnOpen copies the manager's list and sets the row count; the list then calls Fill for a
 * row, which hands one entry to its AchievementView through SetData and Refresh. A collect click
 * goes from the row to the player action and, if that succeeds, back to the window's ShowComplete,
 * which redraws the rows. Row and panel build their reward wording the same way, from a format
 * read off their own label before its text is first replaced.
 */
#include "ui/AchievementWindow.h"

#include <algorithm>
#include <cmath>

#include "actions/PlayerActions.h"
#include "config/RefAchievement.h"
#include "config/RefMap.h"
#include "config/RefWorld.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/FormatText.h"
#include "shell/EnumNames.h"
#include "ui/WindowNodes.h"

namespace game {
namespace {
constexpr std::string_view kRewardText = "Reward: {0} profit X{1}";

// The reward's wording: the template's text when it is a format ({0} the animal, {1} the
// profit as a factor, {2} as a percentage), else the game's own.
std::string RewardFormat(const platform::Text* authored) {
    if (authored && authored->text().find('{') != std::string::npos) return authored->text();
    return std::string(kRewardText);
}

// What the achievement adds to its world's income, in percent of the base, once the ones
// listed before it are collected too (they come in that order): the world's factor is the sum
// of its collected profits, never below 1.
long GainPercent(const AchievementData& data) {
    // Example with two achievements of one world, profits 2 and 3, and GetProfit returning 0: the
    // first gives max(1, 2) - max(1, 0) = 1, so 100; the second counts the first as collected and
    // gives 5 - 2 = 3, so 300.
    const RefAchievement* ref = data.refAchievement;
    double before = 0.0;
    for (const AchievementData* d : AchievementMgr::Instance().GetDataList()) {
        if (d == &data) break;
        if (d->refAchievement->WorldID == ref->WorldID) before += d->refAchievement->Profit;
    }
    double others = AchievementMgr::Instance().GetProfit(ref->WorldID);
    // A collected achievement is taken out of the total again, so its gain is still measured
    // against the others alone. OnCollectClick relies on this, as it asks for the gain after the
    // collect.
    if (data.State() == AchievementState::Complete) others -= ref->Profit;
    others = std::max(others, before);
    // Both sides get the floor of 1, so the part of a profit that only fills up to 1 counts as no
    // gain.
    const double gain = std::max(1.0, others + ref->Profit) - std::max(1.0, others);
    return std::lround(gain * 100.0);
}

std::string RewardText(std::string_view format, FactoryType type, float profit, long percent) {
    return FormatText(format, EnumName(type), FloatText(profit), std::to_string(percent));
}

// "Make 1M products": the count in the player's notation.
std::string CountText(double count) {
    return BigNum(count);
}
}  // namespace

// ---- AchievementView ----

void AchievementView::Bind() {
    // SetData calls this for every refill of a recycled row; without the guard each refill would
    // add another click listener.
    if (m_bound) return;
    m_bound = true;
    platform::SceneObject* go = gameObject();
    namespace n = nodes::achievement_row;
    txtReward = Need(go, n::Reward);
    // Must be read before SetData writes to the label, since the filled-in text no longer holds
    // the placeholders.
    m_rewardFormat = RewardFormat(txtReward);
    txtDesc = Need(go, n::Desc);
    txtFill = Need(go, n::FillText);
    imgFill = Need(go, n::Fill);
    imgComplete = Need(go, n::Done);
    btnComplete = Need(go, n::Collect);
    unActive = Need(go, n::CollectLock);
    if (btnComplete) btnComplete->onClick.Add([this] { OnCollectClick(); });
}

void AchievementView::SetData(AchievementData* achievement) {
    Bind();
    // With null the row has no entry, and Refresh and OnCollectClick return at once.
    data = achievement;
    if (!data) return;
    const RefAchievement* ref = data->refAchievement;
    // The animal comes from the world's start factory and is looked up only when the row changes
    // to another achievement.
    if (ref->Index != achievementID) {
        achievementID = ref->Index;
        if (const RefWorld* world = RefWorld::GetRef(ref->WorldID))
            if (const RefMap* map = RefMap::GetRef(world->StartFactory))
                factoryType = map->FactoryType;
    }
    // Written each time: the gain follows what else is collected, the count the notation.
    Util::SetText(txtReward,
                  RewardText(m_rewardFormat, factoryType, ref->Profit, GainPercent(*data)));
    Util::SetText(txtDesc, FormatText(ref->Desc, CountText(data->GetCondition())));
}

void AchievementView::Refresh() {
    if (!data) return;
    const int condition = data->GetCondition();
    Util::SetText(txtFill, CountText(data->CurValue()) + "/" + CountText(condition));
    if (imgFill) imgFill->fillAmount = data->GetProgress();
    SetShown(imgComplete, data->State() == AchievementState::Complete);
    // The button is shown during the whole Doing state, whether or not the goal is reached;
    // unActive is shown separately while CanComplete is false.
    SetShown(btnComplete, data->State() == AchievementState::Doing);
    SetShown(unActive, !data->CanComplete());
}

void AchievementView::OnCollectClick() {
    if (!data) return;
    // A refused collect ends here, so the panel appears only after a successful one.
    if (!actions::CollectAchievement(*data).done()) return;
    if (AchievementWindow* w = AchievementWindow::Instance())
        w->ShowComplete(factoryType, data->refAchievement->Profit, GainPercent(*data));
}

// ---- AchievementWindow ----

void AchievementWindow::InitCtrl() {
    namespace n = nodes::achievement_window;
    btnClose = Need(gameObject(), n::Close);
    rowTemplate = Need(gameObject(), n::Row);
    circularScroll = Need(gameObject(), n::List);
    SR = Need(gameObject(), n::Scroll);
    completePanel = Need(gameObject(), n::Complete);
    txtTip = Need(gameObject(), n::CompleteTip);
    m_rewardFormat = RewardFormat(txtTip);
    btnOK = Need(gameObject(), n::CompleteOK);
    SetShown(rowTemplate, false);
    SetShown(completePanel, false);
    if (circularScroll)
        circularScroll->SetFill(
            [this](int index, platform::SceneObject& row) { Fill(index, row); });
}

void AchievementWindow::OnOpen() {
    // Rows index into this copy, so it has to be in place before the list is counted and
    // refreshed.
    dataList = AchievementMgr::Instance().GetDataList();
    if (circularScroll) {
        circularScroll->SetCount(static_cast<int>(dataList.size()));
        circularScroll->Refresh();
    }
    // A scroll still pending from an earlier open is stopped first, so two sequences do not move
    // the list.
    if (m_scrollTop) CoDelegator::StopSequence(m_scrollTop);
    m_scrollTop = CoDelegator::StartSequence(ScrollToTopNextFrame(SR));
}

void AchievementWindow::Fill(int index, platform::SceneObject& row) {
    auto* view = Util::AddMissingComponent<AchievementView>(&row);
    if (!view) return;
    // A row still bearing the template's name is new and gets a numbered one, such as
    // achievement1; on later refills the names differ and it is kept.
    if (row.name() == (rowTemplate ? rowTemplate->name() : std::string()))
        row.SetName("achievement" + std::to_string(++m_rowsNamed));
    // The list counts from 1: with 10 entries, index 1 reads dataList[0] and index 10 reads
    // dataList[9], while 0 and 11 give null.
    view->SetData(index >= 1 && index <= static_cast<int>(dataList.size()) ? dataList[index - 1]
                                                                           : nullptr);
    view->Refresh();
    SetShown(&row, true);
}

// Runs at each open, so ClearMsg has to drop the bindings at each close, or handlers would pile
// up.
void AchievementWindow::InitMsg() {
    m_binds.On(btnClose, [this] { CloseWindow(); });
    m_binds.On(btnOK, [this] { OnOKClick(); });
}

void AchievementWindow::ClearMsg() {
    m_binds.Clear();
}

void AchievementWindow::ShowComplete(FactoryType factoryType, float profit, long percent) {
    Util::SetText(txtTip, RewardText(m_rewardFormat, factoryType, profit, percent));
    SetShown(completePanel, true);
    // The collect changes the state of its own row and can change the gain shown in others, so the
    // rows are filled again.
    if (circularScroll) circularScroll->Refresh();
}

void AchievementWindow::OnOKClick() {
    SetShown(completePanel, false);
}

}  // namespace game
