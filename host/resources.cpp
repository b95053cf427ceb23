#include "host/resources.h"

#include <vpplatform.h>

namespace host {

// veilpane-host.rc as windres compiles it (-O res): the build generates the definitions.
extern const unsigned char kCompiledResources[];
extern const unsigned long kCompiledResourcesSize;

}  // namespace host

bool RegisterHostResources(HINSTANCE hInstance) {
  return VpAddResourcesFromRes(hInstance, host::kCompiledResources, host::kCompiledResourcesSize);
}
