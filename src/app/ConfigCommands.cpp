#include "app/Console.h"
#include "shell/ToolMgr.h"

namespace game {

void AddConfigCommands(CommandList& list) {
    list.push_back({"fmt", "fmt NUMBER",
                    "print NUMBER in the big-number notation of the amounts on screen",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        double value = 0;
                        if (a.size() != 1 || !ParseDouble(a[0], value))
                            return "expected: fmt NUMBER";
                        c.out << ToolMgr::Instance().ACNum(value, false, 3) << "\n";
                        return "";
                    }});
}

}  // namespace game
