#include <ostream>

#include "app/Console.h"
#include "economy/FactoryMgr.h"

namespace game {

void AddPortalCommands(CommandList& list) {
    list.push_back(GameCommand(
        {"portal", "portal",
         "press the portal button, then the new world's enter button (the last factory of a "
         "complete world)",
         [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
             if (!a.empty()) return "expected: portal";
             auto& mgr = FactoryMgr::Instance();
             if (!FactoryMgr::PortalOpen())
                 return "the portal is closed (publisher setting portalOpen)";
             if (!mgr.IsShowPortalButton())
                 return "no portal here: it stands at the last factory of a world with a next "
                        "world";
             if (!mgr.IsWorldComplete()) return "complete every factory of the world first";
             const int from = mgr.CurWorldID();
             if (!mgr.EnterPortal()) return "the portal did not open";
             c.out << "portal: world " << from << " -> world " << mgr.CurWorldID() << ", factory "
                   << mgr.CurFactoryID() << "\n";
             return "";
         }}));
}

}  // namespace game
