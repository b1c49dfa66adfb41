// Under node (the browser build's unit tests), each test process has its own
// id, as natively: the tests name their temporary folders by getpid(), and
// the shards run side by side, while emscripten's getpid() is 42 in every
// process. Natively this file is empty.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <unistd.h>

EM_JS(int, railmine_node_pid, (), { return process.pid; });

extern "C" pid_t getpid(void) { return railmine_node_pid(); }
#endif
