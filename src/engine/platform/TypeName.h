// A C++ type's name as its source spells it, for names of objects made by type.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "game::SoundManager", "(anonymous namespace)::Probe", "Box<int>"; the compiler's own
// spelling of the name where it has no demangler.
std::string TypeName(const std::type_info& type);

}  // namespace engine
