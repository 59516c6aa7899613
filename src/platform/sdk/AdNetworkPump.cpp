#include "platform/sdk/AdNetworkPump.h"

#include "platform/sdk/AdNetwork.h"

namespace platform {

void AdNetworkPump::Update() {
    // A pump left behind by an earlier session of the network stays idle.
    if (AdNetwork::Get().pump() == this) AdNetwork::Get().Pump();
}

void AdNetworkPump::OnDestroy() {
    AdNetwork::Get().ForgetPump(this);
}

}  // namespace platform
