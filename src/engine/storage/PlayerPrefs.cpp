/*
 * Holds the process-wide pair of stores and passes the game's preference calls to them. Open puts
 * a plain store in place and builds the digest store on top of it; Close takes both down. The
 * other calls, apart from IsOpen, go through EnsureOpen first, so a call made after Close starts
 * again on an empty memory store.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/MemoryStore.h"

namespace engine {

namespace {
// Members are destroyed in reverse order, so digest goes before the plain store it refers to.
struct Stores {
    std::unique_ptr<PlainStore> plain;
    std::unique_ptr<DigestStore> digest;
};
Stores& S() {
    static Stores s;
    return s;
}
// Reads and writes before anything was opened land in memory rather than nowhere.
void EnsureOpen() {
    if (!S().plain) PlayerPrefs::OpenMemory("unopened");
}
}  // namespace

void PlayerPrefs::Open(std::unique_ptr<PlainStore> store, std::string_view secret) {
    Close();
    S().plain = std::move(store);
    S().digest = std::make_unique<DigestStore>(*S().plain, secret);
}

void PlayerPrefs::OpenMemory(std::string_view secret) {
    Open(std::make_unique<MemoryStore>(), secret);
}

void PlayerPrefs::Close() {
    // The digest store holds a reference to the plain one, so it has to go first.
    S().digest.reset();
    if (S().plain) S().plain->Close();
    S().plain.reset();
}

bool PlayerPrefs::IsOpen() { return S().plain != nullptr; }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    EnsureOpen();
    S().digest->SetInt(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    EnsureOpen();
    S().digest->SetString(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int def) {
    EnsureOpen();
    return S().digest->GetInt(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    EnsureOpen();
    return S().digest->GetString(key, def);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    EnsureOpen();
    return S().digest->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureOpen();
    S().digest->DeleteKey(key);
}
PlainStore& PlayerPrefs::Plain() {
    EnsureOpen();
    return *S().plain;
}

}  // namespace engine
