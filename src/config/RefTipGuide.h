/*
 * Declares the record for guide tip rows; LoadByLine fills it and RefTable holds the map.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "tipguide": one row per guide tip.
class RefTipGuide : public RefTable<RefTipGuide> {
public:
    static constexpr std::string_view ClassName = "RefTipGuide";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    game::TipGuideType TipGuideType{};
    std::string IconStr;
    std::string Desc;
    // Column and member share this spelling, so renaming one means changing the key text in
    // LoadByLine too.
    game::TipGuildShowType TipGuildShowType{};
    float Time = 0.f;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
