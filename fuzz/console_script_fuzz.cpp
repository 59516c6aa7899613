// Arbitrary console scripts against a booted headless game (shipped content, memory store):
// every line goes through the console as a script line would. Traps when the balance (cash,
// diamonds, a factory's pool) becomes NaN.
//
// The fuzzer runs many inputs a second, so each input is held to a bounded run: `wait` and
// `frames` are cut to a minute of frames a line and the whole script to five minutes of game
// time, `clock` jumps to a billion seconds, and `dump` writes to the output, never to a file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzGame.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Singleton.h"

namespace {
constexpr double kMaxWait = 60.0;
constexpr long long kMaxFrames = 600;  // a minute at the harness's frame time
constexpr double kMaxClockJump = 1e9;
constexpr double kMaxGameSeconds = 300.0;

std::string Join(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

// The line as the harness runs it, or "" to skip it.
std::string Bounded(std::string_view line) {
    std::vector<std::string> words = game::SplitWords(line);
    if (words.empty()) return std::string(line);
    const std::string& name = words[0];
    if (name == "dump") return "dump";
    if (words.size() != 2) return std::string(line);
    double seconds = 0;
    long long frames = 0;
    if (name == "wait" && game::ParseDouble(words[1], seconds) && !(seconds <= kMaxWait))
        words[1] = std::to_string(kMaxWait);
    if (name == "frames" && game::ParseInt(words[1], frames) && frames > kMaxFrames)
        words[1] = std::to_string(kMaxFrames);
    if (name == "clock" && game::ParseDouble(words[1], seconds) &&
        !(std::fabs(seconds) <= kMaxClockJump))
        words[1] = seconds < 0 ? "-1000000000" : "+1000000000";
    return Join(words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzgame::Quiet();
    static const game::Console console;

    fuzzgame::Reset();
    platform::KeyValueStore::Install(nullptr);  // a fresh memory store
    {
        game::GameHost host(fuzzgame::Options());
        fuzzgame::Start(host);

        std::ostringstream out;
        game::ConsoleContext ctx{host, out};
        std::string_view text(reinterpret_cast<const char*>(data), size);
        while (!text.empty() && !ctx.quitRequested && host.hostTime() < kMaxGameSeconds) {
            const size_t end = text.find('\n');
            const std::string line = Bounded(text.substr(0, end));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            (void)console.Execute(ctx, line);
            fuzzgame::CheckBalance(fuzzgame::Rule::NotNaN);
            out.str({});
        }
        host.Quit();
    }
    platform::KeyValueStore::Install(nullptr);
    fuzzgame::Reset();
    return 0;
}
