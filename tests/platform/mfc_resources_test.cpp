// The MFC resource chain: a module without the resource finds it in the application's, and the
// application finds an extension module's.
#include <afxdllx.h>
#include <gtest/gtest.h>
#include <vpplatform.h>

#include "fixtures/module_events.h"

namespace {

// Follows one lookup through the module chain: resources are added at run time to the program's
// module and to a loaded extension module, then searched for by id and type. The current resource
// handle is state that outlives the test, so the test puts it back before it ends.
const char kData[] = "payload";

TEST(MfcResourceChainTest, FindsResourcesInTheCurrentModuleThenInTheExtensionModules) {
  HINSTANCE app = AfxGetResourceHandle();
  EXPECT_EQ(app, GetModuleHandleA(nullptr));
  EXPECT_EQ(AfxGetInstanceHandle(), app);
  ASSERT_TRUE(VpAddResource(app, RT_DIALOG, MAKEINTRESOURCEA(147), kData, sizeof kData));
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(147), RT_DIALOG), app);

  HMODULE extension = LoadLibraryA(VP_EXTENSION_MODULE);
  ASSERT_NE(extension, nullptr);
  ASSERT_TRUE(VpAddResource(extension, RT_BITMAP, MAKEINTRESOURCEA(500), kData, sizeof kData));
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(500), RT_BITMAP), extension) << "through the chain";
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(501), RT_BITMAP), app) << "nowhere: the current module";

  AfxSetResourceHandle(extension);
  EXPECT_EQ(AfxGetResourceHandle(), extension);
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), extension) << "a null handle is ignored";
  // The handle goes back to app before FreeLibrary; otherwise it would still name the unloaded
  // module, and the lookup below could not return app.
  AfxSetResourceHandle(app);
  FreeLibrary(extension);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(500), RT_BITMAP), app) << "gone with its module";
}

}  // namespace
