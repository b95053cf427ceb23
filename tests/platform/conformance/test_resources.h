// The resources of resources_test.rc in the test program's own module: linked into the executable
// on Windows, registered from the script's compiled .res file on our platform.
#pragma once

bool ProvideTestResources();
