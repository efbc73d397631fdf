/*
 * Turns away malformed UTF-8 first, then has utf8proc compose the text and copies the result into
 * a std::string.
 */
#include "tablec/Nfc.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "engine/text/Utf8.h"

namespace tablec {

std::optional<std::string> NormalizeNfc(std::string_view text) {
    if (!engine::Utf8::IsValid(text)) return std::nullopt;
    if (text.empty()) return std::string();
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // utf8proc_map allocates the result with malloc, so it goes back through free. Taking
    // ownership before the length check covers both ways out.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(composed, &std::free);
    if (length < 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

}  // namespace tablec
