#pragma once

#include <string>

namespace platform {

// Facts about the device the host reports (phones: "Android OS 8.1.0 / API-27 (...)").
class SystemInfo {
public:
    static const std::string& operatingSystem() { return s_os; }
    static void SetOperatingSystem(std::string os) { s_os = std::move(os); }

private:
    static inline std::string s_os = "Linux";
};

}  // namespace platform
