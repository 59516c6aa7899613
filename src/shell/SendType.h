/*
 * Names the messages of the bus and gives each its number, from one list that is handed to
 * GAME_ENUM together with int32_t. Send uses SendType as the key of its listener table, so a
 * sender and a handler meet only when both use the same number. What a message carries is not
 * declared here: sender and handlers have to agree on the order and types of the payload elements,
 * and a mismatch shows up only when a handler reads one.
 */
#pragma once

#include <cstdint>

#include "shell/EnumNames.h"

namespace game {

// Each entry is X(name, number), and the numbers run from 1 to 67 without a gap, so a new message
// would take 68. Keep numbers distinct: two names with one number would be the same key in the
// listener table, and handlers of either would receive both messages. Every line but the last
// needs its trailing backslash, and a line comment inside the list would swallow the entries after
// it, since the lines are joined first.
#define GAME_SENDTYPE_LIST(X)                                                                      \
    X(TimeUpdate, 1)                                                                               \
    X(LoadingProgress, 2) X(SignChane, 3) X(GradeChange, 4) X(ExpChange, 5) X(GoldChange, 6)       \
        X(ScoreChange, 7) X(RoleChange, 8) X(SignDayChange, 9) X(TryUnLockItem, 10) X(             \
            UnLockItemSuccess, 11) X(UseItemChange, 12) X(TaskComplete, 13) X(TaskValueChange, 14) \
            X(ProductProgressChange, 15) X(FactoryChange, 16) X(FloorEarnCoin, 17) X(              \
                DiamondChange, 18) X(TrySetTotalSecondIncome, 19) X(MissionValueAdd, 20)           \
                X(FloorUnlock, 21) X(FloorUpgrade, 22) X(ProductMoveComplete, 23) X(               \
                    ShowRate, 24) X(CheckUnlockTimeChange, 25) X(FactoryCoinChange, 26)            \
                    X(ProductInfoChange, 27) X(CameraToLastLockFloor, 28) X(CEOUpgrade, 29) X(     \
                        TotalBoostMulChange, 30) X(BoostBackpackChange, 31)                        \
                        X(BoostTime, 32) X(ShowTopClose, 33) X(ShowFlyCoin, 34) X(                 \
                            MissionComplete, 35) X(MissionValueChange, 36) X(MissionTip, 37)       \
                            X(FactoryCoinCollect, 38) X(OpenAutoCollect, 39) X(OpenBoost, 40) X(   \
                                AutoCollectOpen, 41) X(SpeedBoostOpen, 42)                         \
                                X(OfflineTimeGain, 43) X(SaveGame, 44) X(ShowFlyReward, 45)        \
                                    X(HideFlyReward, 46) X(HidePortal, 47) X(                      \
                                        RefreshNewWorld, 48) X(WorldChange, 49)                    \
                                        X(ShowPortal, 50) X(HideTopPanel, 51) X(ShowTopPanel, 52)  \
                                            X(CameraClosetChange, 53) X(NextFactory, 54) X(        \
                                                PreFactory, 55) X(ShowNewFloor, 56)                \
                                                X(RefreshFloorView, 57)                            \
                                                    X(UnlockFloorSuccess, 58) X(UnlockAllView, 59) \
                                                        X(FloorPrestigeUpgrade, 60)                \
                                                            X(ResearchRefresh, 61)                 \
                                                                X(AchievementProfitChange, 62)     \
                                                                    X(AchievementCanComplete, 63)  \
                                                                        X(AddAchievement, 64)      \
                                                                            X(ShowTip, 65)         \
                                                                                X(ParkLotOut, 66)         \
                                                                                    X(NotationChange, 67)

// Message numbers of the bus. Numbers outside the list are accepted too.
GAME_ENUM(SendType, int32_t, GAME_SENDTYPE_LIST)

}  // namespace game
