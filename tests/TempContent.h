#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

// A content root in a fresh temporary folder, removed again at the end of the test.
class TempContent {
public:
    TempContent() {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("if-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "refdata");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes refdata/<table>.tsv.
    void Table(std::string_view table, std::string_view text) const {
        std::ofstream out(root / "refdata" / (std::string(table) + ".tsv"), std::ios::binary);
        out << text;
    }
    std::string path() const { return root.string(); }

    std::filesystem::path root;
};
