/*
 * Tests the XXTEA library from its word routines up to its byte-string wrappers. The encrypt and
 * decrypt helpers call the wrappers with std::string data and check on each call that the result
 * is followed by a zero byte and that a failed decryption reports length 0. Around them the cases
 * cover the published vectors, the layout with the appended length word, empty input, key padding,
 * wrong keys, round trips of lengths 1 to 40, the bounds on the length word and zero padding of
 * cut ciphertext.
 */
#include "xxtea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies exactly n bytes, so zero bytes inside cipher text survive.
std::string bytes(const unsigned char* p, unsigned int n) { return std::string(reinterpret_cast<const char*>(p), n); }

std::string encrypt(const std::string& plain, const std::string& key) {
    unsigned int n = 0;
    unsigned char* out = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()),
                                       reinterpret_cast<const unsigned char*>(key.data()), unsigned(key.size()), &n);
    // A failed encryption yields an empty string.
    std::string s = out ? bytes(out, n) : std::string();
    if (out) {
        EXPECT_EQ(out[n], 0) << "terminator after the cipher bytes";
    }
    free(out);
    return s;
}

// Returns false when decryption fails; checks the failure contract on the way.
bool decrypt(const std::string& cipher, const std::string& key, std::string* plain) {
    // Starts nonzero so the check below proves that a failure wrote 0.
    unsigned int n = 12345;
    unsigned char* out = xxtea_decrypt(reinterpret_cast<const unsigned char*>(cipher.data()), unsigned(cipher.size()),
                                       reinterpret_cast<const unsigned char*>(key.data()), unsigned(key.size()), &n);
    if (!out) {
        EXPECT_EQ(n, 0u);
        return false;
    }
    EXPECT_EQ(out[n], 0) << "terminator after the plain text";
    *plain = bytes(out, n);
    free(out);
    return true;
}

}  // namespace

// The published test vectors of the block cipher (two words, 128-bit keys).
TEST(Xxtea, PublishedVectorsOnTheWordRoutine) {
    struct Case {
        uint32_t key[4];
        uint32_t plain[2];
        const char* cipherHex;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0}, "ab043705808c5d57"},
        {{0x08040201, 0x80402010, 0xf8fcfeff, 0x80c0e0f0}, {0, 0}, "d1e78be2c746728a"},
        {{0xb979379e, 0xe973979b, 0x9e3779b9, 0x5651696b}, {0xffffffff, 0xffffffff}, "67ed0ea8e8973fc5"},
    };
    for (const Case& c : cases) {
        uint32_t w[2] = {c.plain[0], c.plain[1]};
        xxtea_encrypt_words(w, 2, c.key);
        char hex[17];
        const auto* b = reinterpret_cast<const unsigned char*>(w);
        // Prints the eight bytes of the two words in memory order, two hex digits each, into the
        // 17 chars of hex.
        for (int i = 0; i < 8; ++i) snprintf(hex + 2 * i, 3, "%02x", b[i]);
        EXPECT_STREQ(hex, c.cipherHex);
        xxtea_decrypt_words(w, 2, c.key);
        EXPECT_EQ(w[0], c.plain[0]);
        EXPECT_EQ(w[1], c.plain[1]);
    }
}

TEST(Xxtea, ByteLayoutCarriesTheLengthWord) {
    std::string cipher = encrypt("hello", "k");
    // Five bytes round up to two words, and the length word makes three: 12 bytes.
    ASSERT_EQ(cipher.size(), 12u) << "two data words and the length word";
    std::string plain;
    ASSERT_TRUE(decrypt(cipher, "k", &plain));
    EXPECT_EQ(plain, "hello");

    // Bytes go into words little-endian, the last word holds the length.
    unsigned int n = 0;
    const unsigned char in[] = {1, 2, 3, 4, 5};
    uint32_t* words = xxtea_bytes_to_words(in, 5, true, &n);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(words[0], 0x04030201u);
    // The fifth byte alone fills the low byte of the second word; the third word is the length,
    // also 5.
    EXPECT_EQ(words[1], 0x00000005u);
    EXPECT_EQ(words[2], 5u);
    free(words);
}

TEST(Xxtea, EmptyPlainTextIsAnUnencryptedLengthWordThatDoesNotDecrypt) {
    // No data bytes leave just the length word 0, and a single word is too short for the cipher to
    // touch it.
    std::string cipher = encrypt("", "key");
    EXPECT_EQ(cipher, std::string(4, '\0'));
    std::string plain;
    // Decryption rejects it because one word fails the length bounds; an empty cipher fails for
    // having no words at all.
    EXPECT_FALSE(decrypt(cipher, "key", &plain));
    EXPECT_FALSE(decrypt("", "key", &plain));
}

TEST(Xxtea, KeysArePaddedOrCutToSixteenBytes) {
    std::string text = "print('some chunk of script text')";
    // Five key bytes plus eleven zeros make the same 16-byte key.
    EXPECT_EQ(encrypt(text, "abcde"), encrypt(text, std::string("abcde") + std::string(11, '\0')));
    // Bytes past the sixteenth are cut, while the sixteenth itself still counts.
    EXPECT_EQ(encrypt(text, "0123456789abcdefXYZW"), encrypt(text, "0123456789abcdef"));
    EXPECT_NE(encrypt(text, "0123456789abcdeg"), encrypt(text, "0123456789abcdef"));
}

TEST(Xxtea, WrongKeyFails) {
    std::string plain;
    // The test relies on the length word decrypted under the wrong key falling outside the
    // accepted range.
    EXPECT_FALSE(decrypt(encrypt("a reasonably long plain text", "right key"), "wrong key", &plain));
}

TEST(Xxtea, RoundTripsEveryLengthAroundWordBoundaries) {
    for (size_t len = 1; len <= 40; ++len) {
        std::string text;
        for (size_t i = 0; i < len; ++i) text += char('a' + i % 26);
        std::string cipher = encrypt(text, "0123456789a");
        // Cipher size is the whole data words plus the length word: len 4 gives 8 bytes, len 5
        // gives 12.
        EXPECT_EQ(cipher.size(), ((len + 3) / 4 + 1) * 4) << len;
        std::string plain;
        ASSERT_TRUE(decrypt(cipher, "0123456789a", &plain)) << len;
        EXPECT_EQ(plain, text);
    }
}

// Decryption accepts a length word m only when 4n-7 <= m <= 4n-4 (unsigned).
TEST(Xxtea, LengthWordBounds) {
    struct Case {
        unsigned int n;
        uint32_t m;
        bool accepted;
    } cases[] = {
        {1, 0, false},
        {1, 1, false},
        {1, 4, false},
        {2, 0, false},
        {2, 1, true},
        {2, 4, true},
        {2, 5, false},
        {3, 4, false},
        {3, 5, true},
        {3, 8, true},
        {3, 9, false},
        {8, 25, true},
        {8, 28, true},
        {8, 24, false},
        {8, 29, false},
        {4, 0xFFFFFFFFu, false},
        {4, 0x80000000u, false},
    };
    unsigned char key16[16] = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint32_t k[4];
    memcpy(k, key16, 16);  // little-endian host
    // With n = 3 the accepted range is 5 to 8; with n = 1 no m passes, since 4n-7 wraps around and
    // a single word is never encrypted.
    for (const Case& c : cases) {
        // The words are encrypted directly, bypassing the wrapper, so any length word m can be
        // planted.
        std::vector<uint32_t> v(c.n, 0x61616161u);
        v[c.n - 1] = c.m;
        xxtea_encrypt_words(v.data(), c.n, k);
        unsigned int len = 99;
        unsigned char* out = xxtea_decrypt_with_key16(reinterpret_cast<const unsigned char*>(v.data()), c.n * 4, key16,
                                                      &len);
        EXPECT_EQ(out != nullptr, c.accepted) << "n=" << c.n << " m=" << c.m;
        // len started at 99, so it must have been written: m on acceptance, 0 on rejection.
        EXPECT_EQ(len, c.accepted ? c.m : 0u);
        free(out);
    }
}

TEST(Xxtea, CiphertextIsZeroPaddedToWholeWords) {
    // Seven bytes make two words whose missing high byte is zero.
    const unsigned char seven[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    unsigned int n = 0;
    uint32_t* words = xxtea_bytes_to_words(seven, 7, false, &n);
    ASSERT_EQ(n, 2u);
    // calloc leaves the missing eighth byte zero.
    EXPECT_EQ(words[1], 0x00ffffffu);
    free(words);

    // So a cut ciphertext decrypts exactly like the same bytes with zeros added.
    std::string cipher = encrypt("abcdefgh", "key");
    // Dropping the last byte lets the byte-to-word step zero-fill it, so both calls see the same
    // words.
    std::string cut = cipher.substr(0, cipher.size() - 1);
    std::string a, b;
    bool okA = decrypt(cut, "key", &a);
    bool okB = decrypt(cut + std::string(1, '\0'), "key", &b);
    EXPECT_EQ(okA, okB);
    EXPECT_EQ(a, b);
}
