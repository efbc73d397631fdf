// The enciphered text tables. Half the inputs are taken as they are (damaged cipher text
// must fail cleanly); the other half are enciphered first with the table key, so that the
// rows, cells and ids behind the decipher are reached as well.
#include <cstdlib>
#include <span>

#include "FuzzGame.h"
#include "app/GameBoot.h"
#include "engine/crypto/DesCbc.h"
#include "text/MessageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Game();
    const std::string key = GameSettings().GetString("tableKey");
    const bool plain = data[0] & 1;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    std::vector<uint8_t> enciphered;
    if (plain) {
        const std::optional<engine::DesCbc::Block> k = engine::DesCbc::KeyFromText(key);
        if (!k) std::abort();
        auto cipher = engine::DesCbc::Encipher(bytes, *k, *k);
        if (!cipher) return 0;
        enciphered = std::move(*cipher);
        bytes = enciphered;
    }
    MessageTable table(key);
    table.LoadFile(bytes, "Table/fuzz");
    if (table.miCount != static_cast<int>(table.GetDic().size())) std::abort();
    for (const auto& [id, message] : table.GetDic())
        if (table.Get(id) != &message) std::abort();
    return 0;
}
