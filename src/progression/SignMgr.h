#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

class SignInfo;

// The daily sign-in calendar: one day a calendar day, in table order, each paying cash.
class SignMgr : public Singleton<SignMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> LAST_SIGNED_TIME;

    SignMgr();
    ~SignMgr() override;

    void Init();
    void InitList();
    void RefreshList();
    bool HasCanSign();
    SignInfo* GetSignInfo(int day) const;
    void TrySign(int day);

    int SignDay() const;
    void SetSignDay(int day);
    // The day of the last sign-in at midnight, in the "en-US" date-and-time text
    // ("6/15/2024 12:00:00 AM"); absent, yesterday's.
    std::string LastSignedTime() const;
    void SetLastSignedTime(std::string_view text);

    // Local calendar day numbers (days since 1970-01-01) and their texts.
    static int64_t Today();
    static std::string DateText(int64_t day);
    // Seconds from that text's moment to today's midnight, or nullopt when it does not parse.
    static std::optional<int64_t> SecondsBeforeToday(std::string_view text);

    const std::vector<std::unique_ptr<SignInfo>>& signInfoList() const { return m_signInfoList; }
    int dayInterval = 0;

private:
    void RefreshDayInterval();
    std::vector<std::unique_ptr<SignInfo>> m_signInfoList;
};

}  // namespace game
