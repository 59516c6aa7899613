#pragma once

#include <cstdint>

#include "shell/EnumNames.h"

namespace game {

// State of a floor: not built, producing, build timer running, timer done and waiting to open.
#define GAME_FLOORSTATE_LIST(X) X(Lock, 0) X(Unlock, 1) X(WaitCutDown, 2) X(CompleteCutDown, 3)
GAME_ENUM(FloorState, int32_t, GAME_FLOORSTATE_LIST)

// The animal of a factory.
#define GAME_FACTORYTYPE_LIST(X) X(Hamster, 1) X(Cow, 2) X(Sheep, 3)
GAME_ENUM(FactoryType, int32_t, GAME_FACTORYTYPE_LIST)

// The product of a floor.
#define GAME_PRODUCTTYPE_LIST(X) X(Battery, 1) X(Milk, 2) X(Wool, 3)
GAME_ENUM(ProductType, int32_t, GAME_PRODUCTTYPE_LIST)

// How something is paid for or obtained.
#define GAME_UNLOCKTYPE_LIST(X) X(None, 0) X(Gold, 1) X(Task, 2) X(AD, 3) X(Diamond, 4)
GAME_ENUM(UnLockType, int32_t, GAME_UNLOCKTYPE_LIST)

// The currency of a coin-fly effect.
#define GAME_CURRENCYTYPE_LIST(X) X(Cash, 0) X(Diamond, 1)
GAME_ENUM(CurrencyType, int32_t, GAME_CURRENCYTYPE_LIST)

// Reward kind of the mission, sign-in and spin tables.
#define GAME_REWARDTYPE_LIST(X) X(Coin, 0) X(Item, 1) X(Diamond, 2)
GAME_ENUM(RewardType, int32_t, GAME_REWARDTYPE_LIST)

// Research price currency and grouping: cash by world, or diamonds.
#define GAME_UPGRADETYPE_LIST(X) X(Common, 0) X(Epic, 1)
GAME_ENUM(UpgradeType, int32_t, GAME_UPGRADETYPE_LIST)

// The bonus a research row raises.
#define GAME_PROFITTYPE_LIST(X)                                                              \
    X(ConveyorSpeed, 0)                                                                      \
    X(ProductPrice, 1)                                                                       \
    X(Efficiency, 2)                                                                         \
    X(Revenue, 3) X(AutoCollectTime, 4) X(BoostTime, 5) X(ResearchCost, 6) X(GoldProduct, 7) \
        X(FreeCash, 8)
GAME_ENUM(ProfitType, int32_t, GAME_PROFITTYPE_LIST)

// The bonus a CEO skill raises.
#define GAME_CEOSKILLTYPE_LIST(X) \
    X(AwayTime, 0)                \
    X(AwayProfit, 1)              \
    X(UpgradePrice1, 2) X(UpgradePrice2, 3) X(Profits, 4) X(FactorTime, 5) X(FloorTime, 6)
GAME_ENUM(CEOSkillType, int32_t, GAME_CEOSKILLTYPE_LIST)

// Boost multiplier kinds; the names are part of stored keys.
#define GAME_BOOSTTYPE_LIST(X)                                                        \
    X(Boost_x2, 0)                                                                    \
    X(Boost_x4, 1)                                                                    \
    X(Boost_x5, 2)                                                                    \
    X(Boost_x10, 3) X(Boost_x20, 4) X(Boost_x50, 5) X(Boost_x100, 6) X(Boost_x500, 7) \
        X(Boost_x1000, 8)
GAME_ENUM(BoostType, int32_t, GAME_BOOSTTYPE_LIST)

// Kinds of shop item.
#define GAME_ITEMTYPE_LIST(X) X(TimeWarp, 0) X(Boost, 1)
GAME_ENUM(ItemType, int32_t, GAME_ITEMTYPE_LIST)

// State of pooled model objects and views: idle or in use.
#define GAME_ITEMSTATE_LIST(X) X(None, 0) X(InUse, 1)
GAME_ENUM(ItemState, int32_t, GAME_ITEMSTATE_LIST)

}  // namespace game
