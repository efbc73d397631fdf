#include "engine/platform/TypeName.h"

#include <cstdlib>
#include <memory>

// Both the desktop's C++ runtime and the browser's (Emscripten's libc++abi) demangle, so a
// manager's object has the same name, and the driver the same paths, everywhere.
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace engine {

std::string TypeName(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name) return name.get();
#endif
    return type.name();
}

}  // namespace engine
