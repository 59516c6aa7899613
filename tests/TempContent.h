#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/assets/Resources.h"

// A throw-away content root for failure cases: files written here are what the loaders see.
// The content root is <dir>/content, so files can also be placed just outside it.
class TempContent {
public:
    TempContent() : m_previous(platform::Resources::Root()) {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              fmt::format("idle-factory-test-{}-{}", static_cast<long>(::getpid()), counter++);
        root = dir / "content";
        std::filesystem::create_directories(root / "refdata");
        platform::Resources::SetRoot(root.string());
    }
    ~TempContent() {
        platform::Resources::SetRoot(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes a file by its path under the content root ("Prefab/A/Thing.json").
    void Write(std::string_view relative, std::string_view bytes) {
        WriteAt(root / relative, bytes);
    }
    // Writes a file by its path under the folder that holds the content root.
    void WriteOutside(std::string_view relative, std::string_view bytes) {
        WriteAt(dir / relative, bytes);
    }

    // Writes refdata/<table>.tsv.
    void Table(std::string_view table, std::string_view text) {
        Write("refdata/" + std::string(table) + ".tsv", text);
    }
    // Copies a folder of the shipped content ("Prefab", "ui") into this root.
    void CopyShipped(std::string_view folder) {
        std::filesystem::copy(std::filesystem::path(IF_SOURCE_CONTENT) / folder, root / folder,
                              std::filesystem::copy_options::recursive);
    }
    std::string path() const { return root.string(); }

    std::filesystem::path dir;
    std::filesystem::path root;

private:
    static void WriteAt(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string m_previous;
};
