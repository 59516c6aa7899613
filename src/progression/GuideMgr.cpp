/*
 * Walks a new player through build, collect and upgrade by listening to game messages and storing
 * the step reached. Init takes the step from the save or, without one, works it out from the
 * floors, so the factories have to be loaded by then. Handlers are registered only if the guidance
 * is still active at Init, and step changes after that pass through SetStep.
 */
#include "progression/GuideMgr.h"

#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {

SaveKeyGroup& GuideMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> GuideMgr::STEP_KEY{Keys(), "GuideStep",
                                   SaveRule::Range(0, static_cast<int>(GuideStep::Done))};

namespace {

// For a save made before the guidance: what its floors show was done already.
GuideStep StepFromFloors() {
    GuideStep step = GuideStep::Build;
    for (const auto& [id, factory] : FactoryMgr::Instance().FactoryDic()) {
        if (!factory) continue;
        for (const auto& [floorId, floor] : factory->FloorDic()) {
            if (!floor) continue;
            // One floor past level 1 settles the answer as Done. A floor at exactly level 1 only
            // raises it to Collect, and the search goes on because a later floor may be higher.
            if (floor->Level() > 1) return GuideStep::Done;
            if (floor->Level() >= 1) step = GuideStep::Collect;
        }
    }
    return step;
}

}  // namespace

void GuideMgr::Init() {
    // Dropping the handlers first keeps a repeated Init from registering them twice.
    ClearMsg();
    if (LocalSave::HasKey(STEP_KEY.Name())) {
        m_step = static_cast<GuideStep>(SaveBounds::Read(STEP_KEY, 0));
    } else {
        m_step = StepFromFloors();
        // Build is left unstored, so the next Init without a key looks at the floors again.
        if (m_step != GuideStep::Build)
            LocalSave::SetInt(STEP_KEY.Name(), static_cast<int>(m_step));
    }
    if (Active()) InitMsg();
}

void GuideMgr::InitMsg() {
    Send::RegisterMsg(SendType::FloorUnlock,
                      BroadcastCallBack::Make<&GuideMgr::OnFloorUnlock>(this));
    Send::RegisterMsg(SendType::FactoryCoinCollect,
                      BroadcastCallBack::Make<&GuideMgr::OnCollect>(this));
    Send::RegisterMsg(SendType::FloorUpgrade,
                      BroadcastCallBack::Make<&GuideMgr::OnFloorUpgrade>(this));
}

void GuideMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::FloorUnlock,
                        BroadcastCallBack::Make<&GuideMgr::OnFloorUnlock>(this));
    Send::UnregisterMsg(SendType::FactoryCoinCollect,
                        BroadcastCallBack::Make<&GuideMgr::OnCollect>(this));
    Send::UnregisterMsg(SendType::FloorUpgrade,
                        BroadcastCallBack::Make<&GuideMgr::OnFloorUpgrade>(this));
}

void GuideMgr::SetStep(GuideStep step) {
    // Refusing equal and lower steps keeps the guidance moving forward and spares repeated saves
    // once it is Done.
    if (step <= m_step) return;
    m_step = step;
    LocalSave::SetInt(STEP_KEY.Name(), static_cast<int>(step));
}

void GuideMgr::OnFloorUnlock(Payload) {
    if (m_step == GuideStep::Build) SetStep(GuideStep::Collect);
}

void GuideMgr::OnCollect(Payload) {
    if (m_step == GuideStep::Collect) SetStep(GuideStep::Upgrade);
}

void GuideMgr::OnFloorUpgrade(Payload objs) {
    // A build is a level-up to 1 too: only a level past 1 is an upgrade.
    if (objs.size() < 2) return;
    const FactoryInfo* factory =
        FactoryMgr::Instance().GetFactoryInfoFromID(objs[0].Get<int32_t>());
    const FloorInfo* floor =
        factory ? factory->GetFloorInfoFromID(objs[1].Get<int32_t>()) : nullptr;
    if (!floor || floor->Level() <= 1) return;
    // An upgrade ends the guidance from whatever step it is on, even if nothing was collected yet.
    SetStep(GuideStep::Done);
}

}  // namespace game
