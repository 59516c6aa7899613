/*
 * Gives publisher tests a private content and data folder and helpers to start the bundle and read
 * back what it did. A test writes the settings, calls StartBundle, runs frames and then looks at
 * the captured log and analytics events. The ad network and the analytics service are shared by
 * the whole process, so they are reset before and after each test to keep state from leaking into
 * the next one.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/store/DataDir.h"
#include "services/QvSDKBundleBehaviour.h"

// A temporary content root with publisher settings, a temporary data folder, and the platform's
// ad network and analytics service fresh for each test.
class PublisherTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::AdNetwork::Get().Reset();
        platform::AnalyticsService::Get().Reset();
        platform::AnalyticsService::Get().StartCapture();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep the folders apart, even when several test
        // processes run at once.
        std::string name = "if-publisher-" + std::string(info->test_suite_name()) + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        // Parameterised tests have slashes in their names, such as "Files/BundleBadSettingsTest",
        // which would otherwise split the folder name into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        // The folder must exist before settings are written, because ofstream does not create
        // missing folders.
        std::filesystem::create_directories(root / "content" / "SDKBundle");
        platform::Resources::SetRoot((root / "content").string());
        platform::DataDir::Set((root / "data").string());
    }
    void TearDown() override {
        GameTest::TearDown();
        platform::AdNetwork::Get().Reset();
        platform::AnalyticsService::Get().Reset();
        // The data folder setting is cleared before the files are deleted, so it does not go on
        // pointing at a removed folder.
        platform::DataDir::Set("");
        std::filesystem::remove_all(root);
    }

    // Ads on, a 15 s interstitial interval, quick and always-filling network.
    static nlohmann::json BaseSettings() {
        return {{"enableAds", true},
                {"interstitialIntervalTime", 15.0},
                {"androidRewardAdUnitID", "test-rewarded"},
                {"androidInterstitialAdUnitID", "test-interstitial"},
                {"androidBannerAdUnitID", "test-banner"},
                {"analyticsAndroidGameKey", "test-key"},
                {"analyticsAndroidSecretKey", "test-secret"},
                {"adNetworkFillRate", 1.0},
                {"adNetworkInitLatency", 0.25},
                {"adNetworkLoadLatency", 0.5},
                {"adNetworkAdLength", 2.0}};
    }
    void WriteSettingsText(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and can be read by the next call. An existing file is overwritten.
        std::ofstream(root / "content" / "SDKBundle" / "Settings.json") << text;
    }
    void WriteSettings(const nlohmann::json& overrides = nlohmann::json::object()) {
        nlohmann::json s = BaseSettings();
        // Merges at the top level: a key in overrides replaces the base value or is added, and the
        // other base keys stay. {"enableFPS", true} thus adds one field to the working settings.
        s.update(overrides);
        WriteSettingsText(s.dump(2));
    }
    game::QvSDKBundleBehaviour* StartBundle() {
        // Created without a parent, since the bundle refuses to start below the root. The settings
        // are read inside AddComponent, so later writes come too late for this start-up.
        return scene->CreateObject("QvSDKBundle")->AddComponent<game::QvSDKBundleBehaviour>();
    }
    // Runs frames until the condition holds; false after maxFrames.
    template <class F>
    bool RunUntil(F&& condition, int maxFrames = 2000, float dt = 0.05f) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before the frame, so a condition that already holds costs no time. The
            // defaults allow 2000 frames of 0.05 s, which is 100 s of game time, and the last
            // return also sees the result of the final frame.
            if (condition()) return true;
            Frame(dt);
        }
        return condition();
    }
    int CountLines(std::string_view text) const {
        int n = 0;
        for (const auto& l : platform::Log::Captured())
            if (l.text == text) ++n;
        return n;
    }
    // Ids of the design events captured by the analytics service, in order.
    static std::vector<std::string> DesignIds() {
        std::vector<std::string> ids;
        for (const auto& e : platform::AnalyticsService::Get().Captured())
            if (e["kind"] == "design") ids.push_back(e["eventId"].get<std::string>());
        return ids;
    }
    static bool HasAdEvent(std::string_view action, std::string_view type,
                           std::string_view placement) {
        for (const auto& e : platform::AnalyticsService::Get().Captured())
            if (e["kind"] == "ad" && e["action"] == action && e["adType"] == type &&
                e["placement"] == placement)
                return true;
        return false;
    }

    std::filesystem::path root;
};
