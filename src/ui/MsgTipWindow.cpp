/*
 * Shows a short toast that closes by itself. ShowTip formats and stores the text, opens the window
 * and, if a button is being pressed, shakes that button. Update then counts curTime up to
 * closeTime, triggers the closing animation and starts CloseLater, which closes the window. A tap
 * on the close button only moves the count to its end, so both ways out go through Update.
 */
#include "ui/MsgTipWindow.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/Util.h"
#include "ui/UiNodes.h"

namespace game {
namespace {
// A toast that answers a press (a refusal: "Not much cash") also wobbles the pressed button and
// flashes its texts in the warning colour, so the finger sees which tap was refused.
constexpr float kRefusalSeconds = 0.4f;
const platform::Color kRefusalTint{0.91f, 0.38f, 0.24f, 1.f};  // #E8613C

void AnswerThePress(platform::Button* button) {
    platform::SceneObject* go = button->gameObject();
    platform::Tweens::Kill(go, true);  // a second refusal starts from rest
    platform::Tweens::ShakeRotation(go->transform(), kRefusalSeconds, {0.f, 0.f, 8.f}, 16, 0.f);
    // Walks the button and everything beneath it with a stack of its own, so texts at any depth
    // are tinted.
    std::vector<platform::Transform*> open{go->transform()};
    while (!open.empty()) {
        platform::Transform* t = open.back();
        open.pop_back();
        if (auto* text = t->gameObject()->GetComponent<platform::Text>()) {
            // An earlier flash is finished before the colour is read, or a half-faded tint would
            // be taken for the rest colour and stay. The button itself is skipped: its tweens were
            // ended above, and doing it again would end the new shake.
            if (t != go->transform()) platform::Tweens::Kill(t->gameObject(), true);
            const platform::Color rest = text->color;
            text->color = kRefusalTint;
            platform::Tweens::ColorTo(text, rest, kRefusalSeconds);
        }
        for (platform::Transform* c : t->children()) open.push_back(c);
    }
}

std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

void MsgTipWindow::ShowTip(std::string_view titleStr) {
    ShowTip(titleStr, {});
}

void MsgTipWindow::ShowTip(std::string_view titleStr, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& a : args) store.push_back(a);
    std::string text;
    try {
        // Without args the text is used as it is, braces included. With args, "{0} left" and "5"
        // give "5 left"; a bad placeholder throws, and the raw text is shown instead.
        text = args.empty() ? std::string(titleStr) : fmt::vformat(titleStr, store);
    } catch (const fmt::format_error& e) {
        platform::Log::Error("bad text format \"" + std::string(titleStr) + "\": " + e.what());
        text = std::string(titleStr);
    }
    Last() = text;
    platform::Log::Info("MsgTip: " + text);
    MsgTipWindow* w = Instance();
    if (w && w->txtTitle) w->txtTitle->SetText(text);
    WindowMgr::Instance().OpenWindow<MsgTipWindow>();
    if (platform::Button* pressed = platform::Button::Pressing()) AnswerThePress(pressed);
}

const std::string& MsgTipWindow::LastTip() {
    return Last();
}

void MsgTipWindow::InitCtrl() {
    txtTitle = Need(gameObject(), nodes::msg_tip::Title);
    m_anim = Need(gameObject(), nodes::msg_tip::Anim);
    btnClose = Need(gameObject(), nodes::msg_tip::Close);
}

void MsgTipWindow::InitMsg() {
    if (btnClose) m_closeListener = btnClose->onClick.Add([this] { OnCloseClick(); });
}

void MsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(m_closeListener);
    m_closeListener = 0;
}

void MsgTipWindow::OnPreOpen() {
    curTime = 0.f;
}

void MsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    // The toast may be opened again while the previous one is closing. That pending close is
    // stopped, or it would shut the new message early.
    if (coDelay) {
        CoDelegator::StopSequence(coDelay);
        coDelay = {};
    }
}

bool MsgTipWindow::ClosePending() const {
    return coDelay && CoDelegator::HasInstance() && CoDelegator::Instance().IsRunning(coDelay);
}

void MsgTipWindow::Update() {
    // The count rests while the close is pending, so the animation and the sequence are not
    // started twice.
    if (ClosePending()) return;
    curTime += platform::Time::deltaTime();
    if (curTime >= closeTime) {
        curTime = 0.f;
        if (m_anim) m_anim->SetTrigger("Close");
        coDelay = CoDelegator::StartSequence(CloseLater());
    }
}

Routine MsgTipWindow::CloseLater() {
    co_await WaitForSeconds{0.5f};
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
    coDelay = {};
}

void MsgTipWindow::OnCloseClick() {
    // The next Update finds the limit reached and starts the usual close.
    if (!ClosePending()) curTime = closeTime;
}

}  // namespace game
