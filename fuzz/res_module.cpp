// A module with nothing in it: res_fuzz loads it for each input and registers the input's
// resources in it, so that they go when it is unloaded.
extern "C" int ResFuzzModule() { return 0; }
