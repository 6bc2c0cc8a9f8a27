// The service entries the hosts hand to op 0. The library calls its service entry with
// the request alone, so each live Host needs an entry of its own that knows it: a small
// pool of entries, each bound to one Host from its construction to its destruction. Two
// hosts (one per module) can so serve in one process side by side.
#pragma once

#include "bridge/records.h"

namespace vhost {

class Host;

// Binds a free entry to `host`; throws when every entry of the pool is bound.
ServiceEntry BindServiceEntry(Host* host);
// Frees the entry; a request that still arrives through it is served by nobody.
void UnbindServiceEntry(ServiceEntry entry);

}  // namespace vhost
