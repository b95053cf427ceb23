#include "test_resources.h"

// The linker put the script's resources into the executable.
bool ProvideTestResources() { return true; }
