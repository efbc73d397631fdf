// The keyed-digest store reads back only what it wrote itself; HMAC-SHA256 underneath it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "ScratchDir.h"
#include "engine/crypto/Hmac.h"
#include "engine/storage/DigestStore.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;

namespace {

// Casts each int down to one char, so values above 0x7f such as 0xaa still become exactly one
// byte. The whole list is repeated, not each element: Bytes({0xaa}, 131) is 131 equal bytes, and a
// repeat of 0 gives an empty string.
std::string Bytes(std::initializer_list<int> list, size_t repeat = 1) {
    std::string out;
    for (size_t r = 0; r < repeat; ++r)
        for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// Both ends are included, so Range(1, 25) gives the 25 bytes 0x01 to 0x19.
std::string Range(int first, int last) {
    std::string out;
    for (int b = first; b <= last; ++b) out.push_back(static_cast<char>(b));
    return out;
}

// Key and message are std::string because they hold raw bytes, not only text. The expected digest
// is lowercase hex, compared character for character.
struct HmacCase {
    std::string key;
    std::string message;
    const char* hex;
};

TEST(Hmac, MatchesTheRfc4231Vectors) {
    // At 131 bytes the key is longer than the 64-byte block of SHA-256, so HMAC must hash it
    // before use. The last two cases share it, one with a short message and one with a message
    // that is itself longer than a block.
    const std::string longKey = Bytes({0xaa}, 131);
    const HmacCase cases[] = {
        {Bytes({0x0b}, 20), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {Bytes({0xaa}, 20), Bytes({0xdd}, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {Range(1, 25), Bytes({0xcd}, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {longKey,
         "This is a test using a larger than block-size key and a larger than block-size data. The "
         "key needs to "
         "be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacCase& c : cases) {
        SCOPED_TRACE(c.hex);
        // One const object serves all the signatures below, so signing must leave the keyed state
        // as it found it.
        const Hmac hmac(c.key);
        EXPECT_EQ(hmac.SignHex(c.message), c.hex);
        // Ties the two ways of getting hex together: SignHex must give what ToHex makes of the raw
        // digest.
        EXPECT_EQ(Hmac::ToHex(hmac.Sign(c.message)), c.hex);
        // Signing again and signing with a copy start from the same keyed state.
        EXPECT_EQ(hmac.SignHex(c.message), c.hex);
        EXPECT_EQ(Hmac(hmac).SignHex(c.message), c.hex);
    }
}

// The unequal pairs differ in the last byte, in the first byte and in length, so a comparison that
// skips either end or stops at the shorter value fails here. Two empty values count as equal.
TEST(Hmac, EqualComparesWholeValues) {
    EXPECT_TRUE(Hmac::Equal(std::string_view("abcdef"), std::string_view("abcdef")));
    EXPECT_TRUE(Hmac::Equal(std::string_view(""), std::string_view("")));
    EXPECT_FALSE(Hmac::Equal(std::string_view("abcdef"), std::string_view("abcdeg")));
    EXPECT_FALSE(Hmac::Equal(std::string_view("bbcdef"), std::string_view("abcdef")));
    EXPECT_FALSE(Hmac::Equal(std::string_view("abcdef"), std::string_view("abcde")));
    const Hmac::Digest a = Hmac("k").Sign("m");
    Hmac::Digest b = a;
    EXPECT_TRUE(Hmac::Equal(a, b));
    // Flips one bit in the last of the 32 bytes, the smallest difference at the place a short loop
    // would miss.
    b[31] ^= 1;
    EXPECT_FALSE(Hmac::Equal(a, b));
}

// Both members work on the same data: tests go through digest for proper writes and through plain
// to look or write underneath it. plain must stay declared first, since members are built in
// declaration order and destroyed in reverse, and digest is constructed from it.
class DigestStoreTest : public testing::Test {
protected:
    MemoryStore plain;
    DigestStore digest{plain, "a secret only the settings know"};
};

TEST_F(DigestStoreTest, IntegersReadBack) {
    // All values go to the same key, so each round also overwrites a value and its digest. The
    // default, 12345, is not in the list, so a failed read can't pass for a good one.
    for (const int v : {0, 1, -1, 5, 65536, INT_MIN, INT_MAX}) {
        ASSERT_TRUE(digest.SetInt("CURRENT_SCORE", v));
        EXPECT_EQ(digest.GetInt("CURRENT_SCORE", 12345), v);
    }
}

TEST_F(DigestStoreTest, TextsReadBack) {
    // The empty text must read back as itself and not as "default", which keeps a stored "" apart
    // from a missing key. The explicit length 3 keeps the null byte inside the string; built from
    // the literal alone it would end after "a".
    const std::string texts[] = {"",
                                 "1,0,0,0",
                                 "true",
                                 "false,true",
                                 "Tiếng Việt ภาษาไทย 中文",
                                 std::string("a\0b", 3),
                                 std::string(5000, 'x')};
    for (const std::string& t : texts) {
        ASSERT_TRUE(digest.SetString("STAGE_CLEAR_DATA", t));
        EXPECT_EQ(digest.GetString("STAGE_CLEAR_DATA", "default"), t);
    }
}

// Without a default argument a missing integer reads as 0 and a missing text as "". Reading a
// missing key doesn't create it, as the last check shows.
TEST_F(DigestStoreTest, MissingKeysReadAsTheCallersDefault) {
    EXPECT_EQ(digest.GetInt("BEST_SCORE_STAGE3"), 0);
    EXPECT_EQ(digest.GetInt("BEST_SCORE_STAGE3", 2), 2);
    EXPECT_EQ(digest.GetString("REVIEW"), "");
    EXPECT_EQ(digest.GetString("REVIEW", "no"), "no");
    EXPECT_FALSE(digest.HasKey("REVIEW"));
}

// A value is read only as the kind it was written as: the text "5" is not converted to 5, and the
// integer 5 is not turned into text. Writing the other kind under the same key replaces the old
// value, so Boost_1 ends up as text only.
TEST_F(DigestStoreTest, KindsDoNotCross) {
    ASSERT_TRUE(digest.SetInt("Boost_1", 5));
    EXPECT_EQ(digest.GetString("Boost_1", "none"), "none");
    ASSERT_TRUE(digest.SetString("HideNumber", "5"));
    EXPECT_EQ(digest.GetInt("HideNumber", -1), -1);
    ASSERT_TRUE(digest.SetString("Boost_1", "five"));
    EXPECT_EQ(digest.GetInt("Boost_1", -1), -1);
    EXPECT_EQ(digest.GetString("Boost_1"), "five");
}

// These values come with no digest, so digest reads must fall back. The defaults differ from the
// stored values, which shows that the fallback was used.
TEST_F(DigestStoreTest, PlainWritesUnderADigestKeyReadAsTheDefault) {
    ASSERT_TRUE(plain.SetInt("CURRENT_SCORE", 1234));
    ASSERT_TRUE(plain.SetText("missionUnlock", "true"));
    EXPECT_EQ(digest.GetInt("CURRENT_SCORE", -1), -1);
    EXPECT_EQ(digest.GetString("missionUnlock", "locked"), "locked");
    // The key exists all the same: the plain store answers for it.
    EXPECT_TRUE(digest.HasKey("CURRENT_SCORE"));
    EXPECT_TRUE(digest.HasKey("missionUnlock"));
}

// One way of changing the stored data. apply gets the plain store for raw changes and the digest
// store for cases that first need a properly written entry.
struct Tampering {
    const char* name;
    std::function<void(MemoryStore&, DigestStore&)> apply;
};

TEST_F(DigestStoreTest, AnythingChangedBehindItsBackReadsAsTheDefault) {
    // Several lambdas below capture this by reference, so it must live until the loop has run
    // them.
    const std::string digestKey = DigestStore::DigestKey("Boost_1");
    const Tampering cases[] = {
        {"value raised", [](MemoryStore& p, DigestStore&) { p.SetInt("Boost_1", 99); }},
        {"value lowered", [](MemoryStore& p, DigestStore&) { p.SetInt("Boost_1", 4); }},
        {"value retyped", [](MemoryStore& p, DigestStore&) { p.SetText("Boost_1", "5"); }},
        {"digest deleted", [&](MemoryStore& p, DigestStore&) { p.Delete(digestKey); }},
        {"digest as integer", [&](MemoryStore& p, DigestStore&) { p.SetInt(digestKey, 0); }},
        {"digest truncated",
         [&](MemoryStore& p, DigestStore&) {
             // A SHA-256 digest in hex has 64 characters, so this drops just the last one; a
             // matching prefix must not be enough.
             p.SetText(digestKey, p.GetText(digestKey).substr(0, 63));
         }},
        {"digest in capitals",
         [&](MemoryStore& p, DigestStore&) {
             std::string d = p.GetText(digestKey);
             // Only the letters a to f change, so the text still spells the same number. The
             // stored digest must match exactly, not just regardless of case.
             for (char& c : d) c = static_cast<char>(toupper(c));
             p.SetText(digestKey, d);
         }},
        {"digest of the same value under another key",
         [&](MemoryStore& p, DigestStore& d) {
             // The digest copied here is genuine and covers the same value 5, but it was made for
             // Boost_2. Only the key tells them apart.
             d.SetInt("Boost_2", 5);
             p.SetText(digestKey, p.GetText(DigestStore::DigestKey("Boost_2")));
         }},
        {"an earlier value of the key left under the newer one's digest",
         [](MemoryStore& p, DigestStore& d) {
             d.SetInt("Boost_1", 6);
             // A failed ASSERT in a lambda returns from the lambda alone, so the checks in the
             // loop below would still run.
             ASSERT_EQ(d.GetInt("Boost_1"), 6);
             p.SetInt("Boost_1", 5);
         }},
        {"value and digest from a store with another secret",
         [](MemoryStore& p, DigestStore&) {
             // Value and digest agree with each other here, so the pair can be turned down only
             // because the secret differs.
             DigestStore(p, "another secret").SetInt("Boost_1", 99);
         }},
    };
    for (const Tampering& t : cases) {
        SCOPED_TRACE(t.name);
        // Writes a fresh pair, which undoes what the previous case left behind, such as a deleted
        // digest. The read after it proves the pair good, so a later fallback is due to this
        // case's change.
        ASSERT_TRUE(digest.SetInt("Boost_1", 5));
        ASSERT_EQ(digest.GetInt("Boost_1", -7), 5);
        t.apply(plain, digest);
        // Two different defaults show that the caller's value is returned, and not a fixed one or
        // the altered one: the cases leave 99, 4 or 5 in the store, never -7 or 0.
        EXPECT_EQ(digest.GetInt("Boost_1", -7), -7);
        EXPECT_EQ(digest.GetInt("Boost_1"), 0);
    }
}

TEST_F(DigestStoreTest, ADigestIsBoundToItsKey) {
    // Key, kind mark and value run together would read "attc" for both ("at", "c") and
    // ("a", "tc"); the lengths in the digested message keep them apart.
    ASSERT_TRUE(digest.SetString("at", "c"));
    plain.SetText("a", "tc");
    plain.SetText(DigestStore::DigestKey("a"), plain.GetText(DigestStore::DigestKey("at")));
    EXPECT_EQ(digest.GetString("a", "default"), "default");
    // The source pair still reads, so the digest copied above was a good one and failed only under
    // the other key.
    EXPECT_EQ(digest.GetString("at"), "c");
}

TEST_F(DigestStoreTest, DeleteRemovesValueAndDigest) {
    ASSERT_TRUE(digest.SetString("ContinueData", "2,4,0,0"));
    ASSERT_TRUE(digest.DeleteKey("ContinueData"));
    EXPECT_FALSE(digest.HasKey("ContinueData"));
    EXPECT_FALSE(plain.Has("ContinueData"));
    // A digest left behind would still match if the same value were later written back under the
    // key through the plain store.
    EXPECT_FALSE(plain.Has(DigestStore::DigestKey("ContinueData")));
    // Deleting a key that is already gone counts as success.
    EXPECT_TRUE(digest.DeleteKey("ContinueData"));
}

// Writing or deleting under such a key would destroy the digest of Boost_1, which would then read
// as its default. The calls report false, and the last line shows that Boost_1 is unharmed.
TEST_F(DigestStoreTest, DigestKeysAreReservedForDigests) {
    ASSERT_TRUE(digest.SetInt("Boost_1", 5));
    const std::string digestKey = DigestStore::DigestKey("Boost_1");
    EXPECT_FALSE(digest.SetInt(digestKey, 1));
    EXPECT_FALSE(digest.SetString(digestKey, "x"));
    EXPECT_FALSE(digest.DeleteKey(digestKey));
    EXPECT_EQ(digest.GetInt("Boost_1"), 5);
}

// A plain store that records each write and can be told to refuse them.
class RecordingStore : public MemoryStore {
public:
    bool Write(std::span<const StoreEntry> entries) override {
        // Copies the entries, since the span only views the caller's memory. Recording comes
        // before the refusal test, so refused writes are listed too.
        writes.emplace_back(entries.begin(), entries.end());
        // When refuse is set, the && stops before the base class is called, so the stored data
        // stays as it was.
        return !refuse && MemoryStore::Write(entries);
    }

    std::vector<std::vector<StoreEntry>> writes;
    bool refuse = false;
};

TEST(DigestStoreWrites, ValueAndDigestGoInOneWrite) {
    RecordingStore plain;
    DigestStore digest(plain, "secret");
    ASSERT_TRUE(digest.SetInt("Boost_3", 5));
    ASSERT_TRUE(digest.DeleteKey("Boost_3"));
    ASSERT_EQ(plain.writes.size(), 2u);
    // The first write is the set, the second the delete. Both carry the value at index 0 and its
    // digest at index 1; split into two writes, a failure in between could leave one without the
    // other.
    for (const std::vector<StoreEntry>& w : plain.writes) {
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0].key, "Boost_3");
        EXPECT_EQ(w[1].key, DigestStore::DigestKey("Boost_3"));
    }
    EXPECT_EQ(plain.writes[0][0].value, StoredValue::Int(5));
    // An entry without a value stands for a removal, so the delete clears both keys.
    EXPECT_EQ(plain.writes[1][0].value, std::nullopt);
    EXPECT_EQ(plain.writes[1][1].value, std::nullopt);
}

TEST(DigestStoreWrites, ARefusedWriteIsReportedAndChangesNothing) {
    RecordingStore plain;
    DigestStore digest(plain, "secret");
    ASSERT_TRUE(digest.SetInt("Boost_3", 5));
    // Only Write looks at this flag, so the read at the end still works and finds the 5 with its
    // matching digest.
    plain.refuse = true;
    EXPECT_FALSE(digest.SetInt("Boost_3", 4));
    EXPECT_FALSE(digest.SetString("Boost_3", "4"));
    EXPECT_FALSE(digest.DeleteKey("Boost_3"));
    EXPECT_EQ(digest.GetInt("Boost_3"), 5);
}

TEST(DigestStoreOnDisk, ValuesSurviveAReopenWithTheSameSecretOnly) {
    ScratchDir dir;
    const std::string path = (dir.Path() / "prefs.db").string();
    {
        // The inner scope ends the first store before the file is opened again, so the later reads
        // come from disk and not from a live object. digest is declared after plain and so is
        // destroyed before the store it uses.
        auto plain = SqliteStore::Open(path);
        ASSERT_NE(plain, nullptr);
        DigestStore digest(*plain, "secret one");
        ASSERT_TRUE(digest.SetInt("BEST_SCORE_STAGE1", 20480));
        ASSERT_TRUE(digest.SetString("ATTENDTIME", "638400000000000000"));
    }
    auto plain = SqliteStore::Open(path);
    ASSERT_NE(plain, nullptr);
    const DigestStore same(*plain, "secret one");
    EXPECT_EQ(same.GetInt("BEST_SCORE_STAGE1"), 20480);
    EXPECT_EQ(same.GetString("ATTENDTIME"), "638400000000000000");
    // Same file, same entries: only the secret differs, so the digests no longer match and both
    // reads give the defaults.
    const DigestStore other(*plain, "secret two");
    EXPECT_EQ(other.GetInt("BEST_SCORE_STAGE1"), 0);
    EXPECT_EQ(other.GetString("ATTENDTIME"), "");
}

}  // namespace
