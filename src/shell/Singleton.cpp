#include "shell/Singleton.h"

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
    auto& r = detail::Registry();
    while (!r.empty()) {
        auto reset = r.back();
        r.pop_back();
        reset();
    }
}

}  // namespace game
