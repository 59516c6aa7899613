#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "app/GameHost.h"

// A tour script of tests/data with its DUMP_DIR pointed at `dir`, written into `dir`; its path.
inline std::string WriteTour(const TempDir& dir, const std::string& dataName) {
    std::ifstream in(std::string(IF_SOURCE_DIR) + "/tests/data/" + dataName);
    std::stringstream text;
    text << in.rdbuf();
    const std::string path = dir / dataName;
    std::ofstream(path) << std::regex_replace(text.str(), std::regex("DUMP_DIR"), dir.path());
    return path;
}

// A headless run of `script` on a real save in dir/save, on the same clock every time.
inline game::HostOptions SaveRun(const TempDir& dir, const std::string& script) {
    game::HostOptions o;
    o.headless = true;
    o.script = script;
    o.dataDir = dir / "save";
    o.clock = 1'767'225'600.0;
    return o;
}
