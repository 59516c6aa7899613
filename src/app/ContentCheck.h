#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {

// One thing the game would trip over in the balance tables.
struct ContentProblem {
    bool error = true;  // false: a warning
    std::string file;   // "refdata/floor.tsv"
    int line = 0;       // 1-based line of the file; 0 for the whole table
    std::string message;

    // "refdata/floor.tsv:12: error: ..."
    std::string Text() const;
};

// Reads every table of a content folder as the game would and reports parser errors, bad
// cells, duplicate keys and what the tables say about each other (worlds, factories, floors,
// skills, missions, research, achievements, shop items).
class ContentCheck {
public:
    explicit ContentCheck(std::string contentRoot);

    void Run();
    const std::vector<ContentProblem>& problems() const { return m_problems; }
    int errors() const;
    int warnings() const;
    int tablesRead() const { return m_tablesRead; }

    // Runs, prints one line per problem and a summary; 0 when there is no error, else 1.
    // An empty root means the game's own content root (installed, else the source tree).
    static int RunAndPrint(const std::string& contentRoot, std::ostream& out);

private:
    struct Impl;
    friend struct Impl;
    std::string m_root;
    std::vector<ContentProblem> m_problems;
    int m_tablesRead = 0;
};

}  // namespace game
