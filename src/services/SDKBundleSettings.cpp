/*
 * Turns the settings JSON into a settings record. Load reads the text from the resources and hands
 * it to Parse, which starts from a default record and looks up each field of the document in a
 * table of checked setters. A missing file, a parse error or a document that is not an object
 * gives no record at all. A single field of the wrong type or out of range is logged and keeps its
 * default, so it does not cost the other fields.
 */
#include "services/SDKBundleSettings.h"

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace game {
namespace {
using nlohmann::json;

// Checks one value at a time and writes it only when it fits; otherwise the target keeps what it
// held, and the error names the source and the field.
struct Reader {
    std::string source;
    void Bad(const std::string& field, const std::string& expected) const {
        platform::Log::Error(source + ": field '" + field + "' must be " + expected +
                             "; the default is used");
    }
    void Bool(const json& v, const std::string& field, bool& out) const {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Bad(field, "true or false");
    }
    void Text(const json& v, const std::string& field, std::string& out) const {
        if (v.is_string())
            out = v.get<std::string>();
        else
            Bad(field, "a text");
    }
    // Both limits are included, and a value outside them is refused, not clamped: with limits 0
    // and 1, 1.0 is taken and 1.5 leaves the default. The type is tested first because
    // get<double>() throws on a text. The range is checked before the cast to T, so the cast only
    // sees values within the limits.
    template <class T>
    void Number(const json& v, const std::string& field, T& out, double min, double max) const {
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
            v.get<double>() <= max)
            out = static_cast<T>(v.get<double>());
        else
            Bad(field, "a number from " + fmt::format("{}", min) + " to " + fmt::format("{}", max));
    }
};
}  // namespace

std::optional<SDKBundleSettings> SDKBundleSettings::Load() {
    auto text = platform::Resources::ReadText(SETTING_RESOURCES_PATH, ".json");
    // Used as the name of the file in the log messages, both here and in Parse.
    const std::string source = std::string(SETTING_RESOURCES_PATH) + ".json";
    if (!text) {
        platform::Log::Error(source + ": not found under the content root " +
                             platform::Resources::Root());
        return std::nullopt;
    }
    return Parse(*text, source);
}

std::optional<SDKBundleSettings> SDKBundleSettings::Parse(std::string_view text,
                                                          std::string_view source) {
    const Reader r{std::string(source)};
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        platform::Log::Error(r.source + ": not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
    // Valid JSON can still be a list or a bare value. A list such as [1] would otherwise be walked
    // below with its index "0" as a field name.
    if (!doc.is_object()) {
        platform::Log::Error(r.source + ": the settings must be a JSON object");
        return std::nullopt;
    }

    // Holds the defaults until the setters below overwrite them, one field at a time.
    SDKBundleSettings s;
    // Upper limit for the numbers that have no tighter one of their own.
    constexpr double kHuge = 1e9;
    using S = SDKBundleSettings;
    using Field = std::function<void(const json&, const std::string&)>;
    // The member pointer is captured by value because the setter runs after this helper has
    // returned. The reader and the record are captured by reference, so the setters must not
    // outlive this Parse call.
    auto flag = [&](bool S::*m) -> Field {
        return [&, m](const json& v, const std::string& f) { r.Bool(v, f, s.*m); };
    };
    auto str = [&](std::string S::*m) -> Field {
        return [&, m](const json& v, const std::string& f) { r.Text(v, f, s.*m); };
    };
    // The member pointer is auto so that members of different number types can share this helper;
    // Number casts to the member's own type.
    auto number = [&](auto S::*m, double min, double max) -> Field {
        return [&, m, min, max](const json& v, const std::string& f) {
            r.Number(v, f, s.*m, min, max);
        };
    };
    // Built again for each call, since the setters are bound to this call's record. A new setting
    // needs an entry here as well as a member, or its field is reported as unknown and ignored.
    const std::map<std::string, Field> fields = {
        {"enableFPS", flag(&S::enableFPS)},
        {"analyticsAndroidGameKey", str(&S::analyticsAndroidGameKey)},
        {"analyticsAndroidSecretKey", str(&S::analyticsAndroidSecretKey)},
        {"analyticsIosGameKey", str(&S::analyticsIosGameKey)},
        {"analyticsIosSecretKey", str(&S::analyticsIosSecretKey)},
        {"socialAppId", str(&S::socialAppId)},
        {"enableAds", flag(&S::enableAds)},
        {"portalOpen", flag(&S::portalOpen)},
        {"notationCarries", flag(&S::notationCarries)},
        {"interstitialIntervalTime", number(&S::interstitialIntervalTime, 0.0, kHuge)},
        {"interstitialFirstDelay", number(&S::interstitialFirstDelay, 0.0, kHuge)},
        {"interstitialAfterReward", number(&S::interstitialAfterReward, 0.0, kHuge)},
        {"flyRewardInterval", number(&S::flyRewardInterval, 0.0, kHuge)},
        {"spinCooldown", number(&S::spinCooldown, 0.0, kHuge)},
        {"speedBoostMul", number(&S::speedBoostMul, 1.0, 1000.0)},
        {"speedBoostSeconds", number(&S::speedBoostSeconds, 1.0, kHuge)},
        {"androidAdsAppID", str(&S::androidAdsAppID)},
        {"androidRewardAdUnitID", str(&S::androidRewardAdUnitID)},
        {"androidInterstitialAdUnitID", str(&S::androidInterstitialAdUnitID)},
        {"androidBannerAdUnitID", str(&S::androidBannerAdUnitID)},
        {"iOSAdsAppID", str(&S::iOSAdsAppID)},
        {"iOSRewardAdUnitID", str(&S::iOSRewardAdUnitID)},
        {"iOSInterstitialAdUnitID", str(&S::iOSInterstitialAdUnitID)},
        {"iOSBannerAdUnitID", str(&S::iOSBannerAdUnitID)},
        {"EditorIdfa",
         [&](const json& v, const std::string& f) {
             // Null is a valid value here and clears the optional, while the other fields treat
             // null as an error.
             if (v.is_null())
                 s.EditorIdfa.reset();
             else if (v.is_string())
                 s.EditorIdfa = v.get<std::string>();
             else
                 r.Bad(f, "a text or null");
         }},
        {"logLevel",
         [&](const json& v, const std::string& f) {
             // A value that is not text becomes nullopt without calling get, which would throw on
             // it. A wrong type and an unknown name therefore end in the same error: the number 2
             // is refused even though DEBUG has that value.
             auto level =
                 v.is_string() ? EnumParse<QvLogLevel>(v.get<std::string>()) : std::nullopt;
             if (level)
                 s.logLevel = *level;
             else
                 r.Bad(f, "\"ERROR\", \"WARNING\" or \"DEBUG\"");
         }},
        {"adNetworkFillRate", number(&S::adNetworkFillRate, 0.0, 1.0)},
        {"adNetworkInitLatency", number(&S::adNetworkInitLatency, 0.0, kHuge)},
        {"adNetworkLoadLatency", number(&S::adNetworkLoadLatency, 0.0, kHuge)},
        {"adNetworkAdLength", number(&S::adNetworkAdLength, 0.0, kHuge)},
    };
    // Walks the document and not the table, so a field that is left out keeps its default without
    // a log line.
    for (const auto& [key, value] : doc.items()) {
        auto it = fields.find(key);
        // An unknown name is only a warning, so a file with extra fields still loads.
        if (it == fields.end()) {
            platform::Log::Warning(r.source + ": unknown field '" + key + "' is ignored");
            continue;
        }
        it->second(value, key);
    }
    return s;
}

}  // namespace game
