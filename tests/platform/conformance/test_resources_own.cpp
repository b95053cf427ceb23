#include <vpplatform.h>

#include "test_resources.h"

namespace conformance {

// resources_test.rc as windres compiles it (-O res): the build generates the definitions.
extern const unsigned char kTestResources[];
extern const unsigned long kTestResourcesSize;

}  // namespace conformance

bool ProvideTestResources() {
  return VpAddResourcesFromRes(nullptr, conformance::kTestResources, conformance::kTestResourcesSize);
}
