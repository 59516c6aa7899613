/*
 * Keeps a column of two countdown rows, auto-collect and boost, whose times come from FactoryMgr.
 * Messages switch a row on or off between SetData and ClearData, and each switch fits the column's
 * height to the rows shown. Update has to be called regularly, since it rewrites the times
 * whenever refreshTime has passed.
 */
#include "ui/TimePanelProxy.h"

#include "economy/FactoryMgr.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/UiNodes.h"

namespace game {

TimeProgressView::TimeProgressView(platform::SceneObject* go, FlyRewardType type)
    : ItemGO(go), FLyType(type) {
    imgIcon = Need(go, nodes::time_view::Icon);
    txtTime = Need(go, nodes::time_view::Text);
    if (ItemGO) ItemGO->SetActive(false);
}

void TimeProgressView::Show(bool show) {
    IsShow = show;
    // The text is written before the row is activated, so it doesn't appear with an old time.
    Refresh();
    if (ItemGO) ItemGO->SetActive(show);
}

void TimeProgressView::Refresh() {
    const auto& mgr = FactoryMgr::Instance();
    const int seconds = FLyType == FlyRewardType::AutoCollect ? mgr.GetCollectTime()
                        : FLyType == FlyRewardType::Boost     ? mgr.GetBoostTime()
                                                              : 0;
    if (txtTime)
        txtTime->SetText(ToolMgr::Instance().GetTimeDesc(static_cast<float>(seconds), true));
}

TimePanelProxy::TimePanelProxy(platform::SceneObject* go) : ItemGO(go) {
    // Without an object the list stays empty, and SetData and Update return early.
    if (!go) return;
    rectTr = platform::RectTransform::Of(go);
    gridLayout = go->GetComponent<platform::GridLayoutGroup>();
    viewList.push_back(std::make_unique<TimeProgressView>(
        Need(go, nodes::time_column::AutoCollect),
        FlyRewardType::AutoCollect));
    viewList.push_back(std::make_unique<TimeProgressView>(
        Need(go, nodes::time_column::Boost), FlyRewardType::Boost));
    go->SetActive(false);
}

void TimePanelProxy::RefreshHeight() {
    int count = 0;
    for (const auto& v : viewList)
        if (v->IsShow) ++count;
    // activeCount starts at -1, so the first call goes on to set the height even when no row is
    // shown.
    if (count == activeCount) return;
    activeCount = count;
    if (!rectTr || !gridLayout) return;
    // One spacing is counted per row, the last included: cells of 40 with a spacing of 10 give 100
    // for two rows, and no rows give 0.
    const float h = (gridLayout->cellSize.y + gridLayout->spacing.y) * static_cast<float>(count);
    rectTr->SetSizeDelta({rectTr->sizeDelta().x, h});
}

void TimePanelProxy::SetData() {
    if (!ItemGO) return;
    RefreshHeight();
    m_bind.Msg<&TimePanelProxy::OnAutoCollectOpen>(SendType::AutoCollectOpen, this);
    m_bind.Msg<&TimePanelProxy::OnSpeedBoostOpen>(SendType::SpeedBoostOpen, this);
    ItemGO->SetActive(true);
}

void TimePanelProxy::ClearData() {
    m_bind.Clear();
    if (ItemGO) ItemGO->SetActive(false);
}

void TimePanelProxy::ShowRow(FlyRewardType type, bool show) {
    for (auto& v : viewList)
        if (v->FLyType == type) v->Show(show);
    RefreshHeight();
}

void TimePanelProxy::OnAutoCollectOpen(Payload p) {
    ShowRow(FlyRewardType::AutoCollect, p[0].Get<bool>());
}

void TimePanelProxy::OnSpeedBoostOpen(Payload p) {
    ShowRow(FlyRewardType::Boost, p[0].Get<bool>());
}

void TimePanelProxy::Update() {
    // Time spent hidden isn't added to curTime, so the wait carries on from where it stood when
    // the column is shown again.
    if (!ItemGO || !ItemGO->activeInHierarchy()) return;
    curTime += platform::Time::deltaTime();
    if (curTime < refreshTime) return;
    curTime = 0.f;
    for (auto& v : viewList) v->Refresh();
}

}  // namespace game
