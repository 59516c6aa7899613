/*
 * Records a reset function for each singleton created and runs them newest first, so a singleton
 * goes before the older ones it may use.
 */
#include "shell/Singleton.h"

#include <algorithm>
#include <vector>

namespace game {
namespace detail {
namespace {
std::vector<void (*)()>& Registry() {
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

void RecordSingleton(void (*reset)()) {
    Registry().push_back(reset);
}
}  // namespace detail

void ResetAllSingletons() {
    ResetAllSingletonsBut({});
}

void ResetAllSingletonsBut(std::initializer_list<void (*)()> keep) {
    auto& r = detail::Registry();
    std::vector<void (*)()> kept;
    while (!r.empty()) {
        auto reset = r.back();
        // Removed before it runs, so a singleton created during the reset is recorded last and
        // reset next.
        r.pop_back();
        if (std::find(keep.begin(), keep.end(), reset) != keep.end())
            kept.insert(kept.begin(), reset);
        else
            reset();
    }
    r.insert(r.begin(), kept.begin(), kept.end());
}

}  // namespace game
