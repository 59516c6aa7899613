/*
 * Shows the cash and diamond balances and animates gains. Currency messages lead to Refresh, which
 * either starts a count or sets the cash figure outright; Update then moves the figure each frame
 * until m_countAge reaches COUNT_TIME. Both write cash through WriteCash, which compares with the
 * last text. The bar also lends its close button to a window named by message and sends coin
 * bursts towards its icons.
 */
#include "ui/TopDataWindow.h"

#include <algorithm>

#include "config/EconomyEnums.h"
#include "economy/CurrencyMgr.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/FxCoinProxy.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiNodes.h"

namespace game {

void TopDataWindow::InitCtrl() {
    txtCurrency = Need(gameObject(), nodes::top_data::Cash);
    txtDiamond = Need(gameObject(), nodes::top_data::Diamonds);
    imgCoin = Need(gameObject(), nodes::top_data::CashIcon);
    imgDiamond = Need(gameObject(), nodes::top_data::DiamondIcon);
    btnAddMoney = Need(gameObject(), nodes::top_data::AddCash);
    btnAddDiamond =
        Need(gameObject(), nodes::top_data::AddDiamonds);
    btnClose = Need(gameObject(), nodes::top_data::Close);
    if (btnClose) btnClose->gameObject()->SetActive(false);
}

void TopDataWindow::InitMsg() {
    m_bind.On(btnAddMoney, [] { WindowMgr::Instance().OpenWindow("ShopWindow"); });
    m_bind.On(btnAddDiamond, [] { WindowMgr::Instance().OpenWindow("ShopWindow"); });
    m_bind.On(btnClose, [this] { OnCloseClick(); });
    // Cash and diamonds share one handler, so Refresh must also cope with a message that left the
    // cash unchanged.
    m_bind.Msg<&TopDataWindow::OnCurrency>(SendType::GoldChange, this);
    m_bind.Msg<&TopDataWindow::OnCurrency>(SendType::DiamondChange, this);
    m_bind.Msg<&TopDataWindow::OnNotation>(SendType::NotationChange, this);
    m_bind.Msg<&TopDataWindow::OnShowTopClose>(SendType::ShowTopClose, this);
    m_bind.Msg<&TopDataWindow::OnShowFlyCoin>(SendType::ShowFlyCoin, this);
}

void TopDataWindow::ClearMsg() {
    m_bind.Clear();
}

void TopDataWindow::OnPreOpen() {
    Refresh();
}

void TopDataWindow::Refresh(bool count) {
    const auto& c = CurrencyMgr::Instance();
    const double gold = c.Gold();
    // The comparison is with the figure on screen, not the last balance. While a count to 200
    // stands at 150, spending 20 leaves 180 and still counts up, but spending 60 leaves 140 and is
    // shown at once.
    if (count && gold > m_cashShown) {
        // From wherever the figure stands now, so a gain during a count carries on from there.
        m_countFrom = m_cashShown;
        m_countTo = gold;
        m_countAge = 0.f;
        // A pop already running is left to finish. A new one starts from scale 1, and its two yoyo
        // loops bring the text back there.
        if (txtCurrency && !m_pop.IsActive()) {
            txtCurrency->transform()->SetLocalScale(glm::vec3(1.f));
            m_pop = platform::Tweens::Scale(txtCurrency->transform(), POP_SCALE, POP_TIME)
                        .SetEase(platform::Ease::OutQuad)
                        .SetLoops(2, platform::LoopType::Yoyo)
                        .SetUpdate(true);
        }
    } else if (!count || gold != m_countTo) {
        m_cashShown = m_countFrom = m_countTo = gold;
        // A full age marks the count as over, so Update returns at once.
        m_countAge = COUNT_TIME;
    }
    if (!count) m_cashText.clear();  // the notation may have changed: write it again
    WriteCash();
    if (txtDiamond) txtDiamond->SetText(ToolMgr::Instance().ACNum(c.Diamond(), false, 3));
}

void TopDataWindow::Update() {
    if (m_countAge >= COUNT_TIME) return;
    // Unscaled time keeps the count running at any game speed, and the cap keeps k from passing 1.
    m_countAge = std::min(COUNT_TIME, m_countAge + platform::Time::unscaledDeltaTime());
    const double k = static_cast<double>(m_countAge / COUNT_TIME);
    const double eased = 1.0 - (1.0 - k) * (1.0 - k);
    // Counting from 100 to 200, half the time gives k = 0.5, eased = 0.75 and a figure of 175. The
    // last step takes the target itself, so no rounding is left in the final figure.
    m_cashShown =
        m_countAge >= COUNT_TIME ? m_countTo : m_countFrom + (m_countTo - m_countFrom) * eased;
    WriteCash();
}

void TopDataWindow::WriteCash() {
    if (!txtCurrency) return;
    std::string text = ToolMgr::Instance().ACNum(m_cashShown, false, 3);
    // Nearby values can shorten to the same text, and then the label isn't set again.
    if (text == m_cashText) return;
    m_cashText = std::move(text);
    txtCurrency->SetText(m_cashText);
}

void TopDataWindow::OnShowTopClose(Payload p) {
    const std::string name = p[0].Get<std::string>();
    // An empty name only hides the button; the last window name is kept.
    if (!name.empty()) closeWindowName = name;
    if (btnClose) btnClose->gameObject()->SetActive(!name.empty());
}

void TopDataWindow::OnCloseClick() {
    if (closeWindowName.empty()) return;
    WindowMgr::Instance().CloseWindow(closeWindowName);
    if (btnClose) btnClose->gameObject()->SetActive(false);
}

void TopDataWindow::OnShowFlyCoin(Payload p) {
    // The message must carry the currency type, the start position and the number of coins, in
    // that order.
    PlayFlyCoin(p[0].EnumNumber(), p[1].Get<glm::vec3>(), p[2].Get<int32_t>());
}

void TopDataWindow::PlayFlyCoin(int type, glm::vec3 start, int count) {
    // A type that matches neither icon flies to the origin with the coin sprite.
    glm::vec3 target(0.f);
    const char* icon = "coin_02";
    if (type == static_cast<int>(CurrencyType::Cash) && imgCoin) {
        target = imgCoin->transform()->position();
    } else if (type == static_cast<int>(CurrencyType::Diamond) && imgDiamond) {
        target = imgDiamond->transform()->position();
        icon = "diamond_11";
    }
    platform::Transform* layer = UIRootTwoD::Ensure().systemCanvas;
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* go = ObjectPool::Instance().Get("Particle", "FxFly", false);
        // When the pool gives nothing, the rest of the burst is dropped.
        if (!go) return;
        // A pooled object may already carry the component from an earlier flight, so it is added
        // only if missing.
        FxCoinProxy* fx = Util::AddMissingComponent<FxCoinProxy>(go);
        go->transform()->SetParent(layer, false);
        fx->SetData(icon);
        fx->Spawn(start, target, 0.75f, 1.f);
    }
}

}  // namespace game
