// DES-CBC with PKCS#7 padding on top of nettle.
#include "engine/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

namespace engine {

namespace {

// nettle ignores the parity bits and reports weak and semi-weak keys with a zero.
bool SetKey(des_ctx& ctx, const DesCbc::Block& key) { return des_set_key(&ctx, key.data()) == 1; }

// The CBC helpers take untyped block functions; these adapt DES to them without casting
// function pointers.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// CBC decryption runs the block cipher's inverse, so cbc_decrypt must get this adapter and not
// EncryptBlocks.
void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::optional<DesCbc::Block> DesCbc::KeyFromText(std::string_view text) {
    // Each character becomes one key byte, so the length must match before the loop indexes text.
    if (text.size() != kBlockSize) return std::nullopt;
    Block key{};
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The cast to unsigned char matters here: where char is signed, a byte such as 0xC3 would
        // compare as negative and pass.
        if (c >= 0x80) return std::nullopt;
        key[i] = c;
    }
    return key;
}

std::optional<std::vector<std::uint8_t>> DesCbc::Encipher(std::span<const std::uint8_t> plain,
                                                          const Block& key, const Block& iv) {
    des_ctx ctx;
    if (!SetKey(ctx, key)) return std::nullopt;

    // Thirteen bytes get three bytes of value 3; sixteen get a whole extra block of 8s, so
    // Decipher always finds a count in the last byte.
    const std::size_t pad = kBlockSize - plain.size() % kBlockSize;
    std::vector<std::uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));

    std::vector<std::uint8_t> out(padded.size());
    // nettle overwrites the vector it is given with the last cipher block, so it works on a copy
    // and iv stays as passed.
    Block chain = iv;
    cbc_encrypt(&ctx, EncryptBlocks, kBlockSize, chain.data(), padded.size(), out.data(),
                padded.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> DesCbc::Decipher(std::span<const std::uint8_t> cipher,
                                                          const Block& key, const Block& iv) {
    if (cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    des_ctx ctx;
    if (!SetKey(ctx, key)) return std::nullopt;

    std::vector<std::uint8_t> out(cipher.size());
    Block chain = iv;
    cbc_decrypt(&ctx, DecryptBlocks, kBlockSize, chain.data(), cipher.size(), out.data(),
                cipher.data());

    const std::uint8_t pad = out.back();
    // The range check comes first: with pad at most 8 and out at least 8 bytes long, the
    // subtraction below cannot wrap.
    if (pad == 0 || pad > kBlockSize) return std::nullopt;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i) {
        if (out[i] != pad) return std::nullopt;
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace engine
