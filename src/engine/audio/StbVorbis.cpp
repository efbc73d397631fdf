// stb_vorbis's implementation, compiled once here for every platform (the browser build has
// no libstb to link). Its folder is a system include path, so its own warnings stay quiet.
#include <stb_vorbis.h>
