/*
 * Runs the sign-in calendar from two saved values, the number of days signed and the date of the
 * last sign-in. The date is parsed into a day number and compared with today's to give
 * dayInterval, which the SignInfo entries read when they refresh. The interval must therefore be
 * renewed before the entries are. TrySign advances both saved values, updates the entry and pays
 * its reward.
 */
#include "progression/SignMgr.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include "config/ProgressionEnums.h"
#include "config/Records.h"
#include "config/RefSign.h"
#include "economy/CurrencyMgr.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "progression/SignInfo.h"
#include "progression/TaskInfo.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& SignMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> SignMgr::LAST_SIGNED_TIME{Keys(), "LastSignedTime", SaveRule::Text(64)};
namespace {
// Days since 1970-01-01 of a civil date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. The adjustment for negative years makes the division
    // round down instead of towards zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // From March on, adding -3 wraps in unsigned arithmetic and still lands on 0 to 9. January 1
    // gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4, yoe 369 and doy 306 make doe 135080, and 584388 + 135080 - 719468 is
    // 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so doy 306 gives 1532 / 153 = 10, which the next lines turn
    // into January 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Reads an unsigned number at pos; false when there is none.
bool ReadNumber(std::string_view text, size_t& pos, int64_t& out) {
    const size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // At most nine digits are accepted, so the value cannot overflow and the later casts to
    // unsigned fit.
    if (pos == start || pos - start > 9) return false;
    std::from_chars(text.data() + start, text.data() + pos, out);
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

SignMgr::SignMgr() = default;
SignMgr::~SignMgr() = default;

int64_t SignMgr::Today() {
    const std::time_t now = static_cast<std::time_t>(
        std::floor(platform::WallClock::ClampToSaneRange(platform::WallClock::Now())));
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. Numbering the local date, not dividing seconds,
    // makes the day change at local midnight.
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::string SignMgr::DateText(int64_t day) {
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    return fmt::format("{}/{}/{} 12:00:00 AM", m, d, y);
}

// "M/d/yyyy", optionally followed by " h:mm:ss AM" or " h:mm:ss PM".
std::optional<int64_t> SignMgr::SecondsBeforeToday(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    int64_t month = 0, dayOfMonth = 0, year = 0;
    if (!ReadNumber(text, pos, month) || !Expect(text, pos, '/') ||
        !ReadNumber(text, pos, dayOfMonth) || !Expect(text, pos, '/') ||
        !ReadNumber(text, pos, year))
        return std::nullopt;
    if (month < 1 || month > 12 || dayOfMonth < 1 || year < 1) return std::nullopt;
    const int64_t day =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(dayOfMonth));
    int64_t backYear = 0;
    unsigned backMonth = 0, backDay = 0;
    // Converting back exposes dates that do not exist: 2/30/2024 returns as 3/1/2024 and is
    // refused.
    CivilFromDays(day, backYear, backMonth, backDay);
    if (backYear != year || backMonth != month || backDay != dayOfMonth)
        return std::nullopt;  // 2/30
    int64_t secondOfDay = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // A date without a time counts as its midnight.
    if (pos < text.size()) {
        int64_t h = 0, mi = 0, s = 0;
        if (!ReadNumber(text, pos, h) || !Expect(text, pos, ':') || !ReadNumber(text, pos, mi) ||
            !Expect(text, pos, ':') || !ReadNumber(text, pos, s))
            return std::nullopt;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        const std::string_view marker = text.substr(pos);
        if (h < 1 || h > 12 || mi > 59 || s > 59 || (marker != "AM" && marker != "PM"))
            return std::nullopt;
        // The remainder turns 12 AM into hour 0 and 12 PM into hour 12. 1:30:00 PM gives 13 * 3600
        // + 30 * 60 = 48600.
        secondOfDay = ((h % 12) + (marker == "PM" ? 12 : 0)) * 3600 + mi * 60 + s;
    }
    // Yesterday at 1:30:00 PM gives 86400 - 48600 = 37800. A moment later than today's midnight
    // gives a negative result.
    return (Today() - day) * 86400 - secondOfDay;
}

int SignMgr::SignDay() const {
    return LocalSave::GetInt(TaskInfo::COUNTER_KEY.Name(TaskType::SignInDay), 0);
}

void SignMgr::SetSignDay(int day) {
    LocalSave::SetInt(TaskInfo::COUNTER_KEY.Name(TaskType::SignInDay), day);
    // The count is saved first, because TaskMgr answers this message by rereading it from the
    // save.
    Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
    Send::SendMsg(SendType::SignDayChange, {int32_t{day}});
}

std::string SignMgr::LastSignedTime() const {
    // Yesterday as the default gives an interval of 1, so a new save can sign its first day at
    // once.
    return LocalSave::GetString(LAST_SIGNED_TIME.Name(), DateText(Today() - 1));
}

void SignMgr::SetLastSignedTime(std::string_view text) {
    LocalSave::SetString(LAST_SIGNED_TIME.Name(), text);
}

void SignMgr::RefreshDayInterval() {
    const std::string text = LastSignedTime();
    std::optional<int64_t> seconds = SecondsBeforeToday(text);
    if (!seconds) {
        // A damaged date counts as yesterday's, like a fresh install.
        platform::Log::Error(std::string(LAST_SIGNED_TIME.Name()) +
                             " cannot be read: " + platform::CutForLog(text));
        seconds = 86400;
    }
    // Only whole days count: 86400 gives 1 and 37800 gives 0. A date ahead of today gives 0 or
    // less, which opens no day.
    dayInterval = static_cast<int>(*seconds / 86400);
}

void SignMgr::Init() {
    // Has to come first, since each SignInfo reads dayInterval in its constructor.
    RefreshDayInterval();
    InitList();
}

void SignMgr::InitList() {
    m_signInfoList.clear();
    for (const RefSign* r : Records<RefSign>())
        m_signInfoList.push_back(std::make_unique<SignInfo>(r));
}

void SignMgr::RefreshList() {
    RefreshDayInterval();
    for (const auto& info : m_signInfoList) info->Refresh();
}

bool SignMgr::HasCanSign() {
    // Refreshing here lets a midnight that passed while the game was running open the next day.
    RefreshList();
    for (const auto& info : m_signInfoList)
        if (info->signState == SignState::CanSign) return true;
    return false;
}

SignInfo* SignMgr::GetSignInfo(int day) const {
    for (const auto& info : m_signInfoList)
        if (info->refSign->Day == day) return info.get();
    return nullptr;
}

void SignMgr::TrySign(int day) {
    SignInfo* info = GetSignInfo(day);
    if (!info) {
        platform::Log::Error("signInfo is null:" + std::to_string(day));
        return;
    }
    // Relies on the state from the entry's last refresh and does not recompute it.
    if (info->signState != SignState::CanSign) return;
    SetSignDay(SignDay() + 1);
    SetLastSignedTime(DateText(Today()));
    // With today's date stored the interval falls to 0, which keeps the following day shut. Only
    // this entry is refreshed; the others wait for RefreshList.
    RefreshDayInterval();
    info->Refresh();
    // Written straight to the balance: no mission report.
    auto& currency = CurrencyMgr::Instance();
    currency.SetGold(currency.Gold() + info->refSign->RewardNum);
}

}  // namespace game
