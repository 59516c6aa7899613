#pragma once

#include <cstdint>

#include "shell/EnumNames.h"

namespace game {

// What a mission counts. 1-3 are table missions, 100-300 generated ones; names are in save keys.
#define GAME_MISSIONTYPE_LIST(X) \
    X(Null, 0)                   \
    X(UnlockFactory, 1)          \
    X(ReachFloor, 2) X(ReachFloorAny, 3) X(PlayTime, 100) X(Earn, 200) X(Spend, 300)
GAME_ENUM(MissionType, int32_t, GAME_MISSIONTYPE_LIST)

// State of a table mission.
#define GAME_MISSIONSTATE_LIST(X) X(Idle, 0) X(Doing, 1) X(Complete, 2)
GAME_ENUM(MissionState, int32_t, GAME_MISSIONSTATE_LIST)

// A mission table column the mission logic does not read.
#define GAME_MISSIONMETHOD_LIST(X) X(Global, 0) X(Single, 1)
GAME_ENUM(MissionMethod, int32_t, GAME_MISSIONMETHOD_LIST)

// What an achievement counts.
#define GAME_ACHIEVEMENTTYPE_LIST(X) X(Product, 0)
GAME_ENUM(AchievementType, int32_t, GAME_ACHIEVEMENTTYPE_LIST)

// State of an achievement; there is no 0 state, a missing key reads as Doing.
#define GAME_ACHIEVEMENTSTATE_LIST(X) X(Doing, 1) X(Skip, 2) X(Complete, 3)
GAME_ENUM(AchievementState, int32_t, GAME_ACHIEVEMENTSTATE_LIST)

// Tip families.
#define GAME_TIPTYPE_LIST(X) X(Guide, 0) X(News, 1) X(Gift, 2)
GAME_ENUM(TipType, int32_t, GAME_TIPTYPE_LIST)

// The feature a guide tip points to.
#define GAME_TIPGUIDETYPE_LIST(X) \
    X(Upgrade, 0)                 \
    X(Research, 1) X(Achievement, 2) X(Mission, 3) X(Farm, 4) X(Shop, 5) X(GoldItem, 6) X(Spin, 7)
GAME_ENUM(TipGuideType, int32_t, GAME_TIPGUIDETYPE_LIST)

// Kind of gift tip.
#define GAME_TIPGIFTTYPE_LIST(X) X(None, 0) X(Cash, 1) X(GoldProduct, 2)
GAME_ENUM(TipGiftType, int32_t, GAME_TIPGIFTTYPE_LIST)

// Showing mode of a guide tip (a table column the tip logic does not read).
#define GAME_TIPGUILDSHOWTYPE_LIST(X) X(Sigle, 0) X(Random, 1)
GAME_ENUM(TipGuildShowType, int32_t, GAME_TIPGUILDSHOWTYPE_LIST)

// State of a shop item.
#define GAME_SHOPITEMSTATE_LIST(X) X(InUse, 0) X(CanUse, 1) X(Lock, 2)
GAME_ENUM(ShopItemState, int32_t, GAME_SHOPITEMSTATE_LIST)

// Result of asking a shop item to unlock.
#define GAME_UNLOCKITEMRESULT_LIST(X) X(Unlocked, 0) X(Fail, 1) X(Success, 2)
GAME_ENUM(UnLockItemResult, int32_t, GAME_UNLOCKITEMRESULT_LIST)

// What a task counts; the member name is the store key of that counter.
#define GAME_TASKTYPE_LIST(X) \
    X(Nothing, 0) X(SignInDay, 1) X(GradeNum, 2) X(BestScore, 3) X(GameTimes, 4) X(ReliveTimes, 5)
GAME_ENUM(TaskType, int32_t, GAME_TASKTYPE_LIST)

#define GAME_TASKSTATE_LIST(X) X(Doing, 0) X(Complete, 1)
GAME_ENUM(TaskState, int32_t, GAME_TASKSTATE_LIST)

#define GAME_SIGNSTATE_LIST(X) X(CanSign, 0) X(Signed, 1) X(SignLock, 2)
GAME_ENUM(SignState, int32_t, GAME_SIGNSTATE_LIST)

}  // namespace game
