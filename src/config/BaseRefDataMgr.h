#pragma once

#include <fmt/format.h>

#include "config/CacheMap.h"
#include "config/D2TableMgr.h"
#include "platform/core/Log.h"
#include "shell/CoDelegator.h"
#include "shell/LocalAssetMgr.h"
#include "shell/Singleton.h"

namespace game {

// Loads record maps from the table files "refdata/<table name>".
template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Table loads of this loader class that have started and not finished.
    static inline int pendings = 0;

    BaseRefDataMgr() { pendings = 0; }

    // Routine: loads the table of TValue into _table, then waits until no load of this class
    // is outstanding. The asset load is synchronous, so the table is complete after step one.
    template <class TValue, class TKey>
    Routine Co_LoadGeneric(CacheMap<TValue, TKey>& _table) {
        Load(_table);
        while (pendings > 0) co_await NextFrame{};
    }

    // The same load without waiting.
    template <class TValue, class TKey>
    void LoadGeneric(CacheMap<TValue, TKey>& _table) {
        platform::Log::Info(fmt::format("LoadTable:<{0}> start ...", TableNameOf<TValue>()));
        Load(_table);
    }

private:
    template <class TValue, class TKey>
    static void Load(CacheMap<TValue, TKey>& _table) {
        ++pendings;
        LocalAssetMgr::Instance().Load_RefData(
            TableNameOf<TValue>(), [&_table](const TextAsset* asset) {
                ParsedTable table = D2TableMgr::LoadTable(asset, 2, 3);
                if (D2TableMgr::LoadByTable(_table, table)) --pendings;
            });
    }
};

}  // namespace game
