#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameTest.h"
#include "TempDir.h"
#include "app/GameHost.h"
#include "app/SaveTransfer.h"
#include "platform/store/SaveBackup.h"
#include "platform/store/SqliteStore.h"
#include "shell/LocalSave.h"

using platform::SaveBackup;
using platform::SqliteStore;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The game executable with `args`; standard input is `input` (or a pipe kept open).
class Game {
public:
    // fileLimit: a full disk for the game (RLIMIT_FSIZE bytes; 0 for none).
    Game(std::vector<std::string> args, const std::string& outFile, const std::string& errFile,
         bool holdInput = false, rlim_t fileLimit = 0) {
        args.insert(args.begin(), IF_GAME_EXE);
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_pid = ::fork();
        if (m_pid == 0) {
            if (fileLimit > 0) {
                ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: writes fail with EFBIG
                rlimit limit{fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::dup2(in[0], 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out);
        ::close(err);
        m_in = in[1];
        if (!holdInput) CloseInput();
    }
    ~Game() {
        CloseInput();
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void CloseInput() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }
    // The wait status; -1 when the game did not end within 30 s (it is then killed).
    int Wait() {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    int Kill() {
        ::kill(m_pid, SIGKILL);
        return Wait();
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    bool m_reaped = false;
};

// Exit code of a finished run, or -1.
int ExitCode(int status) {
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SaveTransferTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ::signal(SIGPIPE, SIG_IGN);
    }
    // Runs the game to its end; its output and errors are in out/err.
    int Run(std::vector<std::string> args, const std::string& script = "", rlim_t fileLimit = 0) {
        std::vector<std::string> all = {"--data-dir", dir.path()};
        if (!script.empty()) {
            WriteFile(dir / "script.txt", script);
            all.insert(all.end(), {"--headless", "--script", dir / "script.txt"});
        }
        all.insert(all.end(), args.begin(), args.end());
        Game game(all, dir / "out.txt", dir / "err.txt", false, fileLimit);
        const int code = ExitCode(game.Wait());
        out = ReadFile(dir / "out.txt");
        err = ReadFile(dir / "err.txt");
        return code;
    }
    std::string Get(const std::string& key) {
        Run({}, "store get " + key + "\n");
        return out;
    }

    TempDir dir;
    std::string out, err;
};

class SchemaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::LoadSaveTables();
        schema = game::SaveSchema::FromTables();
    }
    // The file of one key entry (raw JSON text of the entry).
    static std::string File(const std::string& entries, const std::string& version = "1") {
        return "{\"format\": \"idle-factory save\", \"schema_version\": " + version +
               ", \"keys\": [" + entries + "]}";
    }
    game::SaveSchema schema;
};
}  // namespace

TEST_F(SchemaTest, KnowsTheKeysOfTheShippedTables) {
    for (const char* key : {"Gold",
                            "Diamond",
                            "FLOOR_LEVEL_1_1",
                            "FLOOR_PRESTIGE_LEVEL_1_1",
                            "FLOOR_UNLOCK_TIME_1_1",
                            "Factory_FACTORY_COIN_KEY1",
                            "CURRENT_FACTORY_ID_KEY",
                            "CUR_WORLD_ID_KEY",
                            "1_UpgradeLv",
                            "CEOLv_1",
                            "HireCEOCount",
                            "BoostBackpack_1",
                            "BoostTotalTime_Boost_x2",
                            "BoostLastTime_Boost_x2",
                            "OfflineDate",
                            "LastSeenTime",
                            "CountMinute",
                            "OpenMusic",
                            "NumberNotation",
                            "MissionDataID_0",
                            "MissionState_1",
                            "MissionCur_2",
                            "UnlockFactory",
                            "ReachFloor_1",
                            "AchievementState_1",
                            "UnLockItemId1",
                            "UseItemID",
                            "Grade",
                            "LastSignedTime",
                            "SignInDay",
                            "TaskComplete1",
                            "REMOVE_NO_KEY",
                            "Qv_ANALYTICS_USER_IDENTIFIER"})
        EXPECT_TRUE(schema.Knows(key)) << key;
    for (const char* key : {"Bogus", "FLOOR_LEVEL_1_2", "MissionDataID_3", "CEOLv_999", "gold"})
        EXPECT_FALSE(schema.Knows(key)) << key;
}

TEST_F(SchemaTest, ExportReadsBackToTheSameValues) {
    platform::MemoryStore store;
    store.SetString("Gold", "123456789012345678901234567890");
    store.SetInt("FLOOR_LEVEL_1_1", 25);
    store.SetFloat("QvBundle_HighScore", 2.5f);
    store.SetString("QvBundle_Level", "quote \" backslash \\ tab\t? no: control bytes refused");
    store.SetString("LastSignedTime", "12/22/2025 12:00:00 AM");
    store.DeleteKey("QvBundle_Level");
    store.SetString("QvBundle_Level", "caf\xc3\xa9 \"quoted\" \\");
    const std::string text = game::ExportSaveText(store, 1);
    SaveBackup::Rows rows;
    std::string why;
    ASSERT_TRUE(game::ParseSaveText(text, schema, rows, why)) << why << "\n" << text;
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& [key, value] : rows) {
        SCOPED_TRACE(key);
        EXPECT_EQ(value.index(), static_cast<size_t>(*store.KindOf(key)));
        if (value.index() == 2) {
            EXPECT_EQ(std::get<std::string>(value), *store.FindString(key));
        }
    }
    EXPECT_EQ(std::get<float>(rows[3].second), 2.5f);  // sorted: ..., QvBundle_HighScore, ...
    // An empty save exports and imports as an empty list.
    ASSERT_TRUE(
        game::ParseSaveText(game::ExportSaveText(platform::MemoryStore{}, 1), schema, rows, why))
        << why;
    EXPECT_TRUE(rows.empty());
}

// A save written by this game before its keys were declared in the models (a played game's
// export): every stored name is still one the game reads.
const char* const kPlayedSave = IF_SOURCE_DIR "/tests/data/played_save.json";

// Values at and just beyond the edges of a rule: what the import keeps and what it refuses.
struct EdgeValues {
    std::vector<platform::KeyValueStore::Value> kept, refused;
};
EdgeValues EdgesOf(const game::SaveRule& rule) {
    using Form = game::SaveRule::Form;
    using V = platform::KeyValueStore::Value;
    auto text = [](std::string t) { return V(std::in_place_type<std::string>, std::move(t)); };
    auto whole = [](int64_t v) { return V(static_cast<int32_t>(v)); };
    EdgeValues e;
    switch (rule.form) {
        case Form::Range:
            e.kept = {whole(rule.lo), whole(rule.hi)};
            if (rule.lo > INT32_MIN) e.refused.push_back(whole(rule.lo - 1));
            if (rule.hi < INT32_MAX) e.refused.push_back(whole(rule.hi + 1));
            break;
        case Form::Members: {
            const int32_t top = *std::max_element(rule.members.begin(), rule.members.end());
            e.kept = {whole(rule.members.front()), whole(rule.members.back())};
            e.refused = {whole(static_cast<int64_t>(top) + 1)};
            break;
        }
        case Form::Money:
            e.kept = {text("0"), text("123456789012345678901234567890")};
            e.refused = {text("-1"), text("1.5"), text(""), text("1e5")};
            break;
        case Form::Stamp:
            e.kept = {text("0"), text(std::to_string(rule.lo)), text(std::to_string(rule.hi))};
            e.refused = {text(std::to_string(rule.lo - 1)), text(std::to_string(rule.hi + 1)),
                         text("-1")};
            break;
        case Form::Text:
            e.kept = {text(""), text(std::string(rule.maxLength, 'a'))};
            e.refused = {text(std::string(rule.maxLength + 1, 'a')), text("a\x01")};
            break;
        case Form::Float:
            e.kept = {V(std::in_place_type<float>, 0.f), V(std::in_place_type<float>, 2.5f)};
            e.refused = {V(std::in_place_type<float>, -1.f)};
            break;
    }
    return e;
}

void Put(platform::KeyValueStore& store, const std::string& key,
         const platform::KeyValueStore::Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value))
        store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// Each name the import accepts comes from exactly one model's declaration, made from its pattern;
// every declaration names keys with the shipped tables.
TEST_F(SchemaTest, EveryKeyTheImportAcceptsIsOneAModelDeclares) {
    EXPECT_TRUE(schema.clashes().empty());
    ASSERT_GT(schema.size(), 0u);
    for (const auto& [key, entry] : schema.entries()) {
        ASSERT_NE(entry.family, nullptr) << key;
        EXPECT_TRUE(entry.family->Matches(key)) << key << " from " << entry.family->pattern();
    }
    size_t declared = 0;
    for (const game::SaveKeyGroup* group : game::SaveKeyGroups()) {
        for (const game::SaveKeyFamily* family : group->families()) {
            std::vector<game::SaveKeyRow> rows;
            family->List(rows);
            EXPECT_FALSE(rows.empty()) << family->pattern();
            for (const game::SaveKeyRow& row : rows) {
                auto it = schema.entries().find(row.name);
                ASSERT_NE(it, schema.entries().end()) << row.name;
                EXPECT_EQ(it->second.family, family) << row.name;
            }
            declared += rows.size();
        }
    }
    EXPECT_EQ(declared, schema.size());
}

// Every declared key goes out and back in at the edges of its rule, and just past them is
// refused, naming the key.
TEST_F(SchemaTest, EveryDeclaredKeyRoundTripsWithItsBoundsEnforced) {
    std::vector<platform::MemoryStore> stores(3);
    size_t refusals = 0;
    for (const auto& [key, entry] : schema.entries()) {
        SCOPED_TRACE(key);
        const EdgeValues edges = EdgesOf(entry.rule);
        for (size_t i = 0; i < edges.kept.size(); ++i) {
            EXPECT_EQ(schema.Check(key, edges.kept[i]), "");
            Put(stores[i], key, edges.kept[i]);
        }
        for (const auto& bad : edges.refused) {
            platform::MemoryStore one;
            Put(one, key, bad);
            SaveBackup::Rows rows;
            std::string why;
            EXPECT_FALSE(game::ParseSaveText(game::ExportSaveText(one, 1), schema, rows, why));
            EXPECT_NE(why.find("\"" + key + "\""), std::string::npos) << why;
            EXPECT_TRUE(rows.empty());
            ++refusals;
        }
    }
    EXPECT_GT(refusals, schema.size());
    for (const platform::MemoryStore& store : stores) {
        const std::string text = game::ExportSaveText(store, 1);
        SaveBackup::Rows rows;
        std::string why;
        ASSERT_TRUE(game::ParseSaveText(text, schema, rows, why)) << why;
        ASSERT_EQ(rows.size(), store.size());
        platform::MemoryStore back;
        for (const auto& [key, value] : rows) Put(back, key, value);
        EXPECT_EQ(game::ExportSaveText(back, 1), text);
    }
}

// A save of the keys as they were always stored imports whole and exports back byte for byte.
TEST_F(SchemaTest, AnOlderSaveOfTheSameKeysImportsUnchanged) {
    std::ifstream in(kPlayedSave, std::ios::binary);
    ASSERT_TRUE(in) << kPlayedSave;
    const std::string text = ReadFile(kPlayedSave);
    SaveBackup::Rows rows;
    std::string why;
    ASSERT_TRUE(game::ParseSaveText(text, schema, rows, why)) << why;
    EXPECT_EQ(rows.size(), 233u);
    platform::MemoryStore store;
    for (const auto& [key, value] : rows) Put(store, key, value);
    EXPECT_EQ(game::ExportSaveText(store, 1), text);
}

TEST_F(SchemaTest, HostileFilesAreRefusedSayingWhatIsWrong) {
    const std::string huge(300'000, 'x');
    std::string deep;
    for (int i = 0; i < 100'000; ++i) deep += '[';
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "Gold=5", "not a JSON file"},
        {"NaN literal", File(R"({"key":"QvBundle_HighScore","kind":"float","value":NaN})"),
         "not a JSON file"},
        {"number beyond a double",
         File(R"({"key":"QvBundle_HighScore","kind":"float","value":1e999})"), "too large"},
        {"float beyond a float",
         File(R"({"key":"QvBundle_HighScore","kind":"float","value":1e300})"),
         "must hold a finite number"},
        {"null float", File(R"({"key":"QvBundle_HighScore","kind":"float","value":null})"),
         "must hold a finite number, not null"},
        {"deep nesting", deep, "more than 32 levels deep"},
        {"deep nesting that closes",
         File(R"({"key":"Grade","kind":"int","value":)" + deep + std::string(100'000, ']') + "}"),
         "more than 32 levels deep"},
        {"nesting past the bound",
         File(R"({"key":"Grade","kind":"int","value":)" + std::string(17, '[') +
              std::string(17, ']') + "}"),
         "nests 20 levels deep; a save file nests at most 16"},
        {"no format", R"({"schema_version":1,"keys":[]})", "\"format\" is missing"},
        {"member twice at the top",
         R"({"format":"idle-factory save","schema_version":1,"schema_version":1,"keys":[]})",
         "the member \"schema_version\" is named twice in one object"},
        {"member twice in an entry", File(R"({"key":"Grade","kind":"int","value":1,"value":9})"),
         "the member \"value\" is named twice"},
        {"stamp before 2000", File(R"({"key":"OfflineDate","kind":"string","value":"946684799"})"),
         "a moment is 0 (none) or whole seconds from 946684800 to 253402300799"},
        {"boost stamp in year 18029",
         File(R"({"key":"BoostTotalTime_Boost_x1000","kind":"string","value":"506804601598"})"),
         "a moment is 0 (none) or whole seconds from 946684800"},
        {"a list at the top", "[]", "one JSON object"},
        {"unknown top entry", R"({"schema_version":1,"keys":[],"extra":1})",
         "unknown entry \"extra\""},
        {"no version", R"({"keys":[]})", "\"schema_version\" is missing"},
        {"newer version", File("", "2"), "\"schema_version\" is 2; this game reads 1"},
        {"version as text", File("", "\"1\""), "\"schema_version\" is \"1\""},
        {"keys not a list", R"({"schema_version":1,"keys":{}})", "\"keys\" must be a list"},
        {"entry not an object", File("5"), "keys[0] is not an object"},
        {"unknown key", File(R"({"key":"Bogus","kind":"int","value":1})"),
         "key \"Bogus\" is not a key the game reads"},
        {"key too long",
         File(R"({"key":")" + std::string(500, 'K') + R"(","kind":"int","value":1})"),
         "500 bytes long"},
        {"wrong kind", File(R"({"key":"Gold","kind":"int","value":5})"),
         "key \"Gold\" has kind int; the game reads it as string"},
        {"unknown kind", File(R"({"key":"Gold","kind":"bigint","value":"5"})"), "\"kind\" must be"},
        {"value of another type", File(R"({"key":"Grade","kind":"int","value":"7"})"),
         "must hold a 32-bit whole number"},
        {"int beyond 32 bits", File(R"({"key":"Grade","kind":"int","value":4294967296})"),
         "must hold a 32-bit whole number"},
        {"fraction in an int", File(R"({"key":"Grade","kind":"int","value":1.5})"),
         "must hold a 32-bit whole number"},
        {"level beyond the table", File(R"({"key":"FLOOR_LEVEL_1_1","kind":"int","value":26})"),
         "is 26; the game reads 0 to 25"},
        {"negative count", File(R"({"key":"CountDay","kind":"int","value":-5})"), "is -5"},
        {"no enum member", File(R"({"key":"MissionState_1","kind":"int","value":7})"),
         "is 7; the game reads one of 0, 1, 2"},
        {"no such world", File(R"({"key":"CUR_WORLD_ID_KEY","kind":"int","value":5})"),
         "the game reads one of 100"},
        {"money with a point", File(R"({"key":"Gold","kind":"string","value":"12.5"})"),
         "whole-number text"},
        {"negative money", File(R"({"key":"Gold","kind":"string","value":"-1"})"),
         "whole-number text"},
        {"money as NaN text", File(R"({"key":"Gold","kind":"string","value":"NaN"})"),
         "whole-number text"},
        {"money too long",
         File(R"({"key":"Gold","kind":"string","value":")" + std::string(400, '9') + R"("})"),
         "400 characters long"},
        {"stamp beyond the clock",
         File(R"({"key":"OfflineDate","kind":"string","value":"9999999999999"})"),
         "a moment is 0 (none) or whole seconds"},
        {"huge string",
         File(R"({"key":"QvBundle_Level","kind":"string","value":")" + huge + R"("})"),
         "is 300000 bytes long; the game keeps at most 256"},
        {"control bytes", File(R"({"key":"QvBundle_Level","kind":"string","value":"a\u0000b"})"),
         "control characters"},
        {"listed twice",
         File(R"({"key":"Grade","kind":"int","value":1},{"key":"Grade","kind":"int","value":2})"),
         "key \"Grade\" is listed twice"},
        {"unknown entry field", File(R"({"key":"Grade","kind":"int","value":1,"note":"x"})"),
         "unknown entry \"note\""},
        {"value missing", File(R"({"key":"Grade","kind":"int"})"), "\"value\" is missing"},
        {"file too large", std::string(game::kMaxSaveFileBytes + 1, ' '), "at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveBackup::Rows rows;
        std::string why;
        EXPECT_FALSE(game::ParseSaveText(c.text, schema, rows, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(rows.empty());
    }
    // The bounds themselves, brackets inside strings and the same name in two objects are fine.
    for (
        const std::string& entries :
        {std::string(R"({"key":"OfflineDate","kind":"string","value":"0"})"),
         std::string(R"({"key":"OfflineDate","kind":"string","value":"946684800"})"),
         std::string(R"({"key":"OfflineDate","kind":"string","value":"253402300799"})"),
         std::string(
             R"({"key":"QvBundle_Level","kind":"string","value":"[[[[[[[[[[[[[[[[[[[[{{"})"),
         std::string(
             R"({"key":"Grade","kind":"int","value":1},{"key":"Gold","kind":"string","value":"5"})")}) {
        SCOPED_TRACE(entries);
        SaveBackup::Rows rows;
        std::string why;
        EXPECT_TRUE(game::ParseSaveText(File(entries), schema, rows, why)) << why;
    }
    // Every problem is told, not only the first; good entries beside them do not slip through.
    SaveBackup::Rows rows;
    std::string why;
    EXPECT_FALSE(game::ParseSaveText(File(R"({"key":"Grade","kind":"int","value":3},)"
                                          R"({"key":"Bogus","kind":"int","value":1},)"
                                          R"({"key":"Gold","kind":"int","value":1})"),
                                     schema, rows, why));
    EXPECT_NE(why.find("2 problems:\n  key \"Bogus\""), std::string::npos) << why;
    EXPECT_NE(why.find("\n  key \"Gold\" has kind int"), std::string::npos) << why;
    EXPECT_TRUE(rows.empty());
}

TEST_F(SaveTransferTest, ExportEditImportShowsTheEditedValue) {
    ASSERT_EQ(Run({}, "store set Gold string 1000\nstore set Grade int 3\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({"--export-save", dir / "save.json"}), 0) << err;
    std::string text = ReadFile(dir / "save.json");
    ASSERT_NE(text.find("\"schema_version\": 1"), std::string::npos) << text;
    const std::string before = R"({"key":"Gold","kind":"string","value":"1000"})";
    ASSERT_NE(text.find(before), std::string::npos) << text;
    text.replace(text.find(before), before.size(),
                 R"({"key":"Gold","kind":"string","value":"987654"})");
    WriteFile(dir / "edited.json", text);

    ASSERT_EQ(Run({"--import-save", dir / "edited.json"}), 0) << err;
    EXPECT_NE(out.find("idle-factory: imported"), std::string::npos) << out;
    EXPECT_NE(out.find("the save before is kept as"), std::string::npos) << out;
    // The game reads it: the cash of the state dump is the edited amount.
    ASSERT_EQ(Run({}, "wait 1\ndump\n"), 0) << err;
    EXPECT_NE(out.find("\"cash\": 987654.0"), std::string::npos) << out.substr(0, 2000);
    // The save before the import is a backup: restoring it brings 1000 back.
    ASSERT_EQ(Run({"--restore-backup"}), 0) << err;
    EXPECT_NE(out.find("restored the backup"), std::string::npos) << out;
    EXPECT_EQ(Get("Gold"), "Gold = string 987654\n");  // the newest backup: the start of `dump`
    std::vector<SaveBackup::File> files = SaveBackup::List(dir.path());
    ASSERT_GE(files.size(), 3u);
    // Which backup holds 1000: the one the import made.
    int n = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SaveBackup::Rows rows;
        std::string why;
        ASSERT_TRUE(SaveBackup::Read(files[i].path, rows, why)) << why;
        for (const auto& [key, value] : rows)
            if (key == "Gold" && std::get<std::string>(value) == "1000" && n == 0)
                n = static_cast<int>(i) + 1;
    }
    ASSERT_GT(n, 0);
    ASSERT_EQ(Run({"--restore-backup", std::to_string(n)}), 0) << err;
    EXPECT_EQ(Get("Gold"), "Gold = string 1000\n");
}

TEST_F(SaveTransferTest, RefusedImportChangesNothing) {
    ASSERT_EQ(Run({}, "store set Gold string 1000\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;
    ASSERT_EQ(SaveBackup::List(dir.path()).size(), 1u);
    const std::string saveBefore = ReadFile(dir / "save.db");
    const auto backupsBefore = SaveBackup::List(dir.path()).size();
    WriteFile(
        dir / "bad.json",
        R"({"format":"idle-factory save","schema_version":1,"keys":[{"key":"Gold","kind":"string","value":"7"},)"
        R"({"key":"Gold2","kind":"string","value":"7"}]})");
    EXPECT_EQ(Run({"--import-save", dir / "bad.json"}), 1);
    EXPECT_NE(err.find("was not imported, nothing was changed: key \"Gold2\" is not a key the "
                       "game reads"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadFile(dir / "save.db"), saveBefore);
    EXPECT_EQ(SaveBackup::List(dir.path()).size(), backupsBefore);
    EXPECT_EQ(Run({"--import-save", dir / "missing.json"}), 1);
    EXPECT_NE(err.find("there is no file"), std::string::npos) << err;
    EXPECT_EQ(Run({"--restore-backup", "9"}), 1);
    EXPECT_NE(err.find("--restore-backup takes 1 (the newest) to"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "save.db"), saveBefore);
    EXPECT_EQ(Get("Gold"), "Gold = string 1000\n");
}

TEST_F(SaveTransferTest, DamagedSaveAtStartBringsBackTheNewestGoodBackup) {
    ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;  // its start backed up Gold 4242
    const auto files = SaveBackup::List(dir.path());
    ASSERT_FALSE(files.empty());
    // A newer backup that is damaged is passed over.
    WriteFile(SaveBackup::Folder(dir.path()) + "/save-000099-20300101-000000.db", "junk");
    WriteFile(dir / "save.db", "this is no database, only text long enough to be looked at");
    std::error_code ec;
    fs::remove(dir / "save.db-wal", ec);
    fs::remove(dir / "save.db-shm", ec);

    ASSERT_EQ(Run({}, "store get Gold\n"), 0) << err;
    EXPECT_EQ(out, "Gold = string 4242\n") << err;
    EXPECT_NE(err.find("save: restored the backup " + files.front().path +
                       " over the damaged save (kept as "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("skipped the backup save-000099-20300101-000000.db"), std::string::npos)
        << err;
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir.path()))
        kept = kept || e.path().filename().string().rfind("save.db.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST_F(SaveTransferTest, DamagedSaveWithoutBackupStartsANewGameAndSaysSo) {
    WriteFile(dir / "save.db", "this is no database, only text long enough to be looked at");
    ASSERT_EQ(Run({}, "store get Gold\n"), 0) << err;
    EXPECT_EQ(out, "Gold absent\n");
    EXPECT_NE(err.find("no good backup"), std::string::npos) << err;
}

TEST_F(SaveTransferTest, HostBacksUpAtStartAndAfterEachHourOfPlay) {
    {
        SqliteStore store(dir.path());
        store.SetInt("Grade", 2);
        ASSERT_TRUE(store.Commit());
    }
    game::HostOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    options.dt = 10.f;
    game::GameHost host(options);
    host.Boot();
    ASSERT_EQ(SaveBackup::List(dir.path()).size(), 1u);
    host.RunSeconds(SaveBackup::PlaySecondsBetween - 20);
    EXPECT_EQ(SaveBackup::List(dir.path()).size(), 1u);
    game::LocalSave::SetInt("Grade", 3);
    host.RunSeconds(30);
    host.WaitForBackup();  // the hourly copy runs beside the frames
    const auto files = SaveBackup::List(dir.path());
    ASSERT_EQ(files.size(), 2u);
    SaveBackup::Rows rows;
    std::string why;
    ASSERT_TRUE(SaveBackup::Read(files.front().path, rows, why)) << why;
    bool grade3 = false;
    for (const auto& [key, value] : rows)
        grade3 = grade3 || (key == "Grade" && value.index() == 0 && std::get<int32_t>(value) == 3);
    EXPECT_TRUE(grade3);
}

TEST_F(SaveTransferTest, FirstStartMakesNoBackupOfAnEmptySave) {
    ASSERT_EQ(Run({}, "store set Grade int 2\nframes 1\n"), 0) << err;
    // The first run's start had nothing to copy; only what it wrote is saved.
    EXPECT_TRUE(SaveBackup::List(dir.path()).empty());
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;
    EXPECT_EQ(SaveBackup::List(dir.path()).size(), 1u);
}

// A large save (so a copy takes a while) with the game killed at random moments of its start,
// where it copies the save into backups/: the save and every backup under a real name stay
// whole, and a copy cut short leaves only its temporary file.
TEST_F(SaveTransferTest, KillDuringBackupLeavesSaveAndBackupsIntact) {
    {
        SqliteStore store(dir.path());
        for (int i = 0; i < 1500; ++i)
            store.SetString(fmt::format("Big{:05}", i),
                            std::string(8000, static_cast<char>('a' + i % 26)));
        store.SetInt("Grade", 7);
        ASSERT_TRUE(store.Commit());
    }
    const size_t keys = 1501;
    auto intact = [&](const std::string& path) {
        SaveBackup::Rows rows;
        std::string why;
        const bool ok = SaveBackup::Read(path, rows, why);
        EXPECT_TRUE(ok) << path << ": " << why;
        EXPECT_EQ(rows.size(), keys) << path;
        return ok && rows.size() == keys;
    };
    // How long an uninterrupted start takes, to kill inside it.
    const auto t0 = Clock::now();
    {
        Game game({"--headless", "--script", "-", "--data-dir", dir.path()}, dir / "o.txt",
                  dir / "e.txt", true);
        // The start's backup is done when it is listed.
        while (SaveBackup::List(dir.path()).empty() && Clock::now() - t0 < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        game.Kill();
    }
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    ASSERT_EQ(SaveBackup::List(dir.path()).size(), 1u) << ReadFile(dir / "e.txt");

    std::mt19937 random(20261224);
    int cutShort = 0;
    int rounds = 0;
    // When the copy runs moves with the machine's load: a kill before it moves the draws later,
    // one after it earlier, and the window opens wide again when they cross.
    const long wide = full.count() * 3 / 2;
    long from = 0, to = wide;
    auto newest = [](const std::vector<SaveBackup::File>& files) {
        return files.empty() ? std::string() : files.front().path;
    };
    for (; rounds < 60 && (rounds < 12 || cutShort < 2); ++rounds) {
        const auto before = SaveBackup::List(dir.path());
        Game game({"--headless", "--script", "-", "--data-dir", dir.path()}, dir / "o.txt",
                  dir / "e.txt", true);
        const long wait = std::uniform_int_distribution<long>(from, to)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        const int status = game.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << status << ReadFile(dir / "e.txt");
        bool partial = false;
        for (const auto& e : fs::directory_iterator(SaveBackup::Folder(dir.path())))
            partial = partial || e.path().filename().string().find(".partial") != std::string::npos;
        const auto after = SaveBackup::List(dir.path());
        const bool copied = newest(after) != newest(before);
        if (partial && !copied) ++cutShort;
        if (!partial && !copied) from = wait;
        if (copied) to = wait;
        if (from >= to) from = 0, to = 2 * wide;
        // The save as it was, every backup whole, none lost but by pruning to five.
        ASSERT_TRUE(intact(dir / "save.db"));
        for (const auto& f : after) ASSERT_TRUE(intact(f.path));
        EXPECT_GE(after.size(), std::min(before.size(), SaveBackup::Keep));
        EXPECT_LE(after.size(), SaveBackup::Keep + 1);
    }
    // The test reached into copies, not only before or after them.
    EXPECT_GE(cutShort, 1);
    std::cout << "[ kills   ] " << rounds << " kills, " << cutShort
              << " inside a copy; a start's copy takes about " << full.count() / 1000 << " ms\n";
    // A clean run after all that: the start copies again and clears what the kills left.
    Game last({"--headless", "--script", "-", "--data-dir", dir.path()}, dir / "o.txt",
              dir / "e.txt");
    EXPECT_EQ(ExitCode(last.Wait()), 0) << ReadFile(dir / "e.txt");
    for (const auto& e : fs::directory_iterator(SaveBackup::Folder(dir.path())))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos);
    EXPECT_GE(SaveBackup::List(dir.path()).size(), 2u);
    EXPECT_LE(SaveBackup::List(dir.path()).size(), SaveBackup::Keep);
}

// The older save imports into the game's store unchanged, and the game reads its floors and
// research from it as they were played.
TEST_F(SaveTransferTest, AnOlderSaveLoadsAsItWasPlayed) {
    const std::string saved = ReadFile(kPlayedSave);
    ASSERT_EQ(Run({"--import-save", kPlayedSave}), 0) << err;
    ASSERT_EQ(Run({"--export-save", "-"}), 0) << err;
    EXPECT_EQ(out, saved);
    ASSERT_EQ(Run({}, "dump " + (dir / "state.json") + "\n"), 0) << err;
    const auto state = nlohmann::json::parse(ReadFile(dir / "state.json"));
    const auto keys = nlohmann::json::parse(saved)["keys"];
    auto stored = [&](const std::string& key) {
        for (const auto& k : keys)
            if (k["key"] == key) return k["value"].get<int>();
        return 0;
    };
    int floorsSeen = 0;
    for (const auto& factory : state["factories"]) {
        for (const auto& floor : factory["floors"]) {
            const std::string tail =
                fmt::format("_{}_{}", floor["id"].get<int>(), factory["id"].get<int>());
            EXPECT_EQ(floor["level"], stored("FLOOR_LEVEL" + tail)) << tail;
            EXPECT_EQ(floor["prestigeLevel"], stored("FLOOR_PRESTIGE_LEVEL" + tail)) << tail;
            floorsSeen += floor["level"].get<int>() > 0;
        }
    }
    EXPECT_GE(floorsSeen, 10);
    for (const auto& research : state["research"])
        EXPECT_EQ(research["level"],
                  stored(fmt::format("{}_UpgradeLv", research["index"].get<int>())));
}

// Every key a game writes in play is one the import accepts as the game wrote it.
TEST_F(SaveTransferTest, EveryKeyOfAPlayedGameImportsBack) {
    ASSERT_EQ(Run({},
                  "wait 2\ncash 1000000000000\ndiamonds 100000\nunlockall\nupgrade 1 24\n"
                  "research 1\nhire\nceo 1\nboost 1\ncollect\nnext\nmission 0\nspin\nshop 2\n"
                  "wait 60\nclock +7200\nfocus lost\nfocus gained\nwait 10\nprestige 1\n"
                  "ad finish\nwait 5\n"),
              0)
        << err;
    ASSERT_EQ(Run({"--export-save", dir / "save.json"}), 0) << err;
    const std::string text = ReadFile(dir / "save.json");
    // The play reached the keys of floors, research, CEOs, boosts, missions and prestige.
    for (const char* key :
         {"\"FLOOR_LEVEL_1_1\"", "\"FLOOR_PRESTIGE_LEVEL_1_1\"", "\"1_UpgradeLv\"",
          "\"HireCEOCount\"", "\"BoostTotalTime_", "\"MissionDataID_0\"", "\"OfflineDate\""})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    ASSERT_EQ(Run({"--import-save", dir / "save.json"}), 0) << err;
    ASSERT_EQ(Run({"--export-save", "-"}), 0) << err;
    EXPECT_EQ(out, text);
}

// An import killed at random moments (backing up the large save, or replacing it): the save is
// whole afterwards and holds either everything it held or exactly the imported keys.
TEST_F(SaveTransferTest, KillDuringImportLeavesTheOldOrTheNewSave) {
    {
        SqliteStore store(dir.path());
        for (int i = 0; i < 1500; ++i)
            store.SetString(fmt::format("Big{:05}", i),
                            std::string(8000, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.Commit());
    }
    WriteFile(dir / "new.json", R"({"format":"idle-factory save","schema_version":1,"keys":[)"
                                R"({"key":"Gold","kind":"string","value":"777"},)"
                                R"({"key":"Grade","kind":"int","value":4}]})");
    const std::vector<std::string> args = {"--data-dir", dir.path(), "--import-save",
                                           dir / "new.json"};
    // Restores the large save between rounds: as the game keeps it (WAL) and, every other
    // round, with a rollback journal (a save the game has not yet switched to WAL).
    const std::string rollback = dir / "rollback.db", wal = dir / "wal.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        for (const std::string& copy : {rollback, wal})
            ASSERT_EQ(
                sqlite3_exec(db, ("VACUUM INTO '" + copy + "'").c_str(), nullptr, nullptr, nullptr),
                SQLITE_OK);
        sqlite3_close_v2(db);
        ASSERT_EQ(sqlite3_open_v2(wal.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(db);
    }
    auto reset = [&](int round) {
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm", "-journal"})
            fs::remove(dir / ("save.db" + std::string(side)), ec);
        fs::copy_file(round % 2 ? rollback : wal, dir / "save.db");
    };
    reset(0);
    const auto t0 = Clock::now();
    {
        Game game(args, dir / "o.txt", dir / "e.txt");
        ASSERT_EQ(ExitCode(game.Wait()), 0) << ReadFile(dir / "e.txt");
    }
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    std::mt19937 random(1224);
    int oldSaves = 0, newSaves = 0;
    for (int round = 0; round < 40 && (round < 12 || oldSaves == 0 || newSaves == 0); ++round) {
        reset(round);
        Game game(args, dir / "o.txt", dir / "e.txt");
        std::uniform_int_distribution<long> at(0, full.count() * 3 / 2);
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        game.Kill();
        {
            // What a kill left exports, even a journal only a writer can recover.
            Game exporter({"--data-dir", dir.path(), "--export-save", dir / "after.json"},
                          dir / "o.txt", dir / "e.txt");
            ASSERT_EQ(ExitCode(exporter.Wait()), 0) << ReadFile(dir / "e.txt");
        }
        // As the next start opens it (a writer rolls the journal of a cut transaction back).
        SqliteStore store(dir.path());
        ASSERT_EQ(store.state(), platform::SaveState::Saving) << store.problem();
        ASSERT_EQ(store.damagedPath(), "");
        if (store.size() == 1500u && store.HasKey("Big01499") && !store.HasKey("Gold")) {
            ++oldSaves;
        } else {
            ASSERT_EQ(store.Keys(), (std::vector<std::string>{"Gold", "Grade"}));
            EXPECT_EQ(store.GetString("Gold"), "777");
            ++newSaves;
        }
        for (const auto& f : SaveBackup::List(dir.path())) {
            SaveBackup::Rows rows;
            std::string why;
            ASSERT_TRUE(SaveBackup::Read(f.path, rows, why)) << f.name << ": " << why;
            EXPECT_EQ(rows.size(), 1500u);
        }
    }
    EXPECT_GT(oldSaves, 0);
    EXPECT_GT(newSaves, 0);
}

// A running game holds its save: an import or a restore waits for it to close (exit 3) and
// changes nothing; an export reads it all the same.
TEST_F(SaveTransferTest, SaveInUseIsNotReplaced) {
    ASSERT_EQ(Run({}, "store set Gold string 55\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;  // a backup to restore
    ASSERT_EQ(Run({"--export-save", dir / "save.json"}), 0) << err;
    Game running({"--headless", "--script", "-", "--data-dir", dir.path()}, dir / "r.out",
                 dir / "r.err", true);
    // Until the running game holds the lock and has made its start's backup.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (SaveBackup::List(dir.path()).size() < 2) {
        ASSERT_LT(Clock::now(), deadline) << ReadFile(dir / "r.err");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int fd = ::open((dir / "save.db.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    const auto backups = SaveBackup::List(dir.path()).size();
    EXPECT_EQ(Run({"--import-save", dir / "save.json"}), 3);
    EXPECT_NE(err.find("is in use by another idle-factory process"), std::string::npos) << err;
    EXPECT_EQ(Run({"--restore-backup"}), 3);
    EXPECT_EQ(SaveBackup::List(dir.path()).size(), backups);
    EXPECT_EQ(Run({"--export-save", "-"}), 0) << err;
    EXPECT_NE(out.find(R"({"key":"Gold","kind":"string","value":"55"})"), std::string::npos);
}

// A save that is missing or empty while the backups hold a game brings back the newest good one,
// as a damaged save does, and says so once; five more starts never rotate the real game out.
TEST_F(SaveTransferTest, MissingOrEmptySaveBringsBackTheNewestGoodBackup) {
    struct Case {
        const char* name;
        void (*blank)(const TempDir& dir);
    } cases[] = {
        {"missing",
         [](const TempDir& dir) {
             for (const char* f : {"save.db", "save.db-wal", "save.db-shm"}) fs::remove(dir / f);
         }},
        {"empty",
         [](const TempDir& dir) {
             for (const char* f : {"save.db-wal", "save.db-shm"}) fs::remove(dir / f);
             fs::resize_file(dir / "save.db", 0);
         }},
        {"empty with its side files", [](const TempDir& dir) { WriteFile(dir / "save.db", ""); }},
        {"holding no key",
         [](const TempDir& dir) {
             SqliteStore store(dir.path());
             store.DeleteAll();
             store.Commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
        ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;  // its start backed up Gold 4242
        const auto files = SaveBackup::List(dir.path());
        ASSERT_EQ(files.size(), 1u);
        c.blank(dir);
        ASSERT_EQ(Run({}, "store get Gold\n"), 0) << err;
        EXPECT_EQ(out, "Gold = string 4242\n") << err;
        const std::string said = "save: restored the backup " + files.front().path;
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(err.find(said), err.rfind(said)) << err;
        // The next starts read the restored save; the game is in every backup.
        for (int i = 0; i < 6; ++i) {
            c.blank(dir);
            ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;
        }
        EXPECT_EQ(Get("Gold"), "Gold = string 4242\n");
    }
}

// Progress orders games: floor levels, a prestige as a whole floor's levels, minutes played only
// between games of the same levels.
TEST(SaveProgressTest, OrdersGamesByHowFarTheyCame) {
    using Rows = SaveBackup::Rows;
    const Rows blank = {{"Gold", std::string("0")}, {"Grade", 1}};
    const Rows started = {{"FLOOR_LEVEL_1_1", 3}, {"CountMinute", 500}};
    const Rows further = {{"FLOOR_LEVEL_1_1", 4}, {"FLOOR_LEVEL_2_1", 1}};
    const Rows prestiged = {{"FLOOR_PRESTIGE_LEVEL_1_1", 1}, {"FLOOR_LEVEL_1_1", 1}};
    const Rows longer = {{"FLOOR_LEVEL_1_1", 3}, {"CountMinute", 900}};
    EXPECT_EQ(game::SaveProgress(blank), 0.0);
    EXPECT_LT(game::SaveProgress(blank), game::SaveProgress(started));
    EXPECT_LT(game::SaveProgress(started), game::SaveProgress(longer));
    EXPECT_LT(game::SaveProgress(longer), game::SaveProgress(further));
    EXPECT_LT(game::SaveProgress(further), game::SaveProgress(prestiged));
}

// The disk fills during play: the player is told once that progress is not being saved, every
// frame tries again, and the exit code says the last commit failed. The full disk is
// RLIMIT_FSIZE on the game process.
TEST_F(SaveTransferTest, DiskFillingDuringPlayIsShownAndTheExitCodeSaysSo) {
    ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
    std::string script;
    for (int i = 0; i < 60; ++i)
        script += "store set Key" + std::to_string(i) + " string " + std::string(2000, 'x') +
                  "\nframes 1\n";
    EXPECT_EQ(Run({}, script, 96 * 1024), 5) << err;
    const std::string notice = "idle-factory: Progress is not being saved: cannot write ";
    EXPECT_NE(out.find(notice), std::string::npos) << out;
    EXPECT_EQ(out.find(notice), out.rfind(notice)) << out;
    EXPECT_NE(err.find("retrying at the next frame"), std::string::npos) << err;
    // What was committed before the disk filled is there.
    EXPECT_EQ(Get("Gold"), "Gold = string 4242\n");
}

// Only the store writes the save's files: every option and command that writes a file refuses
// them, however the path names them, and the save keeps its game.
TEST_F(SaveTransferTest, NoOptionWritesTheSavesFiles) {
    ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;  // a backup
    const std::string newBackup = SaveBackup::Folder(dir.path()) + "/save-999999-x.db";
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int code;
    } cases[] = {
        {{"--export-save", dir / "save.db"}, "", 1},
        {{"--export-save", dir / "./save.db-wal"}, "", 1},
        {{"--export-save", newBackup}, "", 1},
        {{"--record", dir / "save.db"}, "frames 1\n", 2},
        {{"--log", dir / "save.db"}, "frames 1\n", 2},
        {{}, "dump " + (dir / "save.db") + "\n", 2},
        {{}, "scene " + (dir / "save.db-shm") + "\n", 2},
        {{}, "ui " + (dir / "backups/../save.db") + "\n", 2},
        {{}, "screenshot " + (dir / "save.db") + "\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? c.script : c.args[0] + " " + c.args[1]);
        EXPECT_EQ(Run(c.args, c.script), c.code) << err;
        EXPECT_NE(err.find("one of the save's files"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(newBackup));
        EXPECT_EQ(Get("Gold"), "Gold = string 4242\n") << err;
    }
}

// --export-save writes a regular file or a new name, never over a link, a FIFO or a device.
TEST_F(SaveTransferTest, ExportRefusesTargetsThatAreNotRegularFiles) {
    ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
    WriteFile(dir / "kept.txt", "kept");
    fs::create_symlink(dir / "kept.txt", dir / "link.json");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.json");
    for (const std::string& target : {dir / "link.json", dir / "fifo.json", dir / "folder.json"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run({"--export-save", target}), 1) << err;
        EXPECT_NE(err.find("nothing was exported: cannot write " + target), std::string::npos)
            << err;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(ReadFile(dir / "kept.txt"), "kept");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.json"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
    // A regular file is replaced whole.
    EXPECT_EQ(Run({"--export-save", dir / "kept.txt"}), 0) << err;
    EXPECT_NE(ReadFile(dir / "kept.txt").find("\"Gold\""), std::string::npos);
}

// Outputs on a full disk (RLIMIT_FSIZE on the game) or with a NUL byte in the name fail with
// the path and the reason and a non-zero exit; nothing half written is left.
TEST_F(SaveTransferTest, OutputsThatCannotBeWrittenAreErrors) {
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;
    // Each limit is below the output's size and above what the game logs.
    struct Case {
        std::string script;
        rlim_t limit;
        std::string said;
    } cases[] = {
        {"screenshot " + (dir / "shot.png") + "\n", 32768,
         "cannot write " + (dir / "shot.png") + ": "},
        {"dump " + (dir / "dump.json") + "\n", 32768, "cannot write " + (dir / "dump.json") + ": "},
        {"ui " + (dir / "ui.json") + "\n", 2000, "cannot write " + (dir / "ui.json") + ": "},
        {std::string("dump ") + dir.path() + "/a" + std::string(1, '\0') + "b.json\n", 0,
         "NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(Run({}, c.script, c.limit), 2) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename();
            EXPECT_EQ(name.find("partial"), std::string::npos) << name;
            EXPECT_TRUE(name.rfind("save.db", 0) == 0 || name == "backups" ||
                        name.ends_with(".txt"))
                << name;
        }
    }
}

// --script F --record F would cut the script before it is read.
TEST_F(SaveTransferTest, RecordingOverTheScriptIsRefused) {
    WriteFile(dir / "play.txt", "frames 1\n");
    EXPECT_EQ(Run({"--headless", "--script", dir / "play.txt", "--record", dir / "play.txt"}), 2);
    EXPECT_NE(err.find("is the --script file"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "play.txt"), "frames 1\n");
}

// With no usable home (HOME and XDG_DATA_HOME unset or relative) and no --data-dir, the game says
// so and exits 2 instead of putting the save under the current folder.
TEST(NoHomeTest, WithoutAUsableHomeTheGameSaysSoAndExits2) {
    TempDir dir;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::unsetenv("HOME");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    const std::string cwd = fs::current_path();
    fs::current_path(dir.path());
    int code = -1;
    {
        Game game({"--headless", "--seconds", "0.1"}, dir / "out.txt", dir / "err.txt");
        code = ExitCode(game.Wait());
    }
    fs::current_path(cwd);
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    if (xdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(code, 2);
    EXPECT_NE(ReadFile(dir / "err.txt").find("there is no usable home folder for the save"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "relative"));
    EXPECT_FALSE(fs::exists(dir / "idle-factory-data"));
}

// --export-save of a damaged save with a journal moves it aside and leaves a new, empty save:
// the next start brings back the newest good backup instead of starting over.
TEST_F(SaveTransferTest, ExportOfADamagedSaveLosesNoProgress) {
    ASSERT_EQ(Run({}, "store set Gold string 4242\nframes 1\n"), 0) << err;
    ASSERT_EQ(Run({}, "frames 1\n"), 0) << err;  // its start backed up Gold 4242
    WriteFile(dir / "save.db", "this is no database, only text long enough to be looked at");
    WriteFile(dir / "save.db-wal", std::string(4096, 'w'));
    EXPECT_EQ(Run({"--export-save", dir / "out.json"}), 1) << err;
    EXPECT_FALSE(fs::exists(dir / "out.json"));
    ASSERT_EQ(Run({}, "store get Gold\n"), 0) << err;
    EXPECT_EQ(out, "Gold = string 4242\n") << err;
    EXPECT_NE(err.find("save: restored the backup "), std::string::npos) << err;
}
