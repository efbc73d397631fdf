// The text commands of the headless driver: `msg ID [COUNTRY]` looks a message up as the
// screens do. Registered when the program starts, like the component types.
#include <string>

#include "engine/driver/Driver.h"
#include "text/LanguageManager.h"

namespace {

using engine::Driver;

Driver::Json Msg(Driver&, const Driver::Command& c) {
    const auto& args = c.args();
    if (args.empty() || args.size() > 2) return Driver::Error("usage: msg ID [COUNTRY]");
    const LanguageManager* languages = LanguageManager::Instance();
    const std::string text =
        args.size() == 1 ? languages->GetMsg(args[0]) : languages->GetMsg(args[0], args[1]);
    return {{"text", text}};
}

[[maybe_unused]] const bool kRegistered = Driver::AddCommand("msg", Msg);

}  // namespace
