// A small library the kernel tests load and call.
extern "C" int TestPluginAnswer(int x) { return x * 2 + 1; }
