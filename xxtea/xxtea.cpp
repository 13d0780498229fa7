/*
 * Encrypts and decrypts byte strings with XXTEA. A key is zero-padded or cut to 16 bytes, bytes
 * are packed little-endian into 32-bit words with the plain length appended as one extra word, the
 * word routines run the cipher in place, and the words are unpacked into a malloc'd buffer
 * followed by one zero byte. Decryption checks the decrypted last word against the word count
 * before using it as the length. Each function with an output length sets it to 0 first, so a null
 * return leaves 0 there.
 */
#include "xxtea.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Mixes the neighbours y and z with sum and the key word picked by (p & 3) ^ e; decryption must
// call it with the same sum, p and e that encryption used for that word.
inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, unsigned int p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Reads the key bytes little-endian whatever the host order, so a key gives the same words
// everywhere.
void key_words(const unsigned char key16[16], uint32_t out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = uint32_t(key16[4 * i]) | uint32_t(key16[4 * i + 1]) << 8 | uint32_t(key16[4 * i + 2]) << 16 |
                 uint32_t(key16[4 * i + 3]) << 24;
    }
}

}  // namespace

unsigned char* xxtea_pad_key(const unsigned char* key, unsigned int length) {
    auto* out = static_cast<unsigned char*>(calloc(16, 1));
    if (!out) return nullptr;
    if (key) memcpy(out, key, length < 16 ? length : 16);
    return out;
}

uint32_t* xxtea_bytes_to_words(const unsigned char* bytes, unsigned int length, bool appendLength,
                               unsigned int* outCount) {
    // Rounds the byte count up to whole words, e.g. 5 bytes give 2 words, 3 with the length word.
    size_t n = (size_t(length) >> 2) + ((length & 3) ? 1 : 0);
    size_t total = n + (appendLength ? 1 : 0);
    *outCount = 0;
    // Zeroed memory is needed because bytes are ORed in and the last word's missing bytes must
    // stay 0; a total of 0 still asks for one word, so null means only allocation failure.
    auto* words = static_cast<uint32_t*>(calloc(total ? total : 1, sizeof(uint32_t)));
    if (!words) return nullptr;
    for (size_t i = 0; i < length; ++i) words[i >> 2] |= uint32_t(bytes[i]) << ((i & 3) << 3);
    if (appendLength) words[n] = length;
    *outCount = static_cast<unsigned int>(total);
    return words;
}

unsigned char* xxtea_words_to_bytes(const uint32_t* words, unsigned int n, bool checkLength, unsigned int* outLength) {
    *outLength = 0;
    size_t len = size_t(n) << 2;
    if (checkLength) {
        if (n == 0) return nullptr;
        uint32_t m = words[n - 1];
        // A true length fills the n-1 data words with 1 to 4 bytes in the last one, so m must lie
        // in 4n-7..4n-4; n = 3 accepts 5..8, n = 2 rejects 0, and for n = 1 lo wraps to 0xFFFFFFFD
        // while hi is 0, so nothing passes.
        uint32_t hi = uint32_t(4u * n - 4u);
        uint32_t lo = uint32_t(4u * n - 7u);
        if (m < lo || m > hi) return nullptr;
        len = m;
    }
    // One extra byte holds the terminating zero.
    auto* out = static_cast<unsigned char*>(malloc(len + 1));
    if (!out) return nullptr;
    for (size_t i = 0; i < len; ++i) out[i] = static_cast<unsigned char>(words[i >> 2] >> ((i & 3) << 3));
    out[len] = 0;
    *outLength = static_cast<unsigned int>(len);
    return out;
}

void xxtea_encrypt_words(uint32_t* v, unsigned int n, const uint32_t k[4]) {
    // Fewer than two words are left unchanged, so a lone length word is stored unencrypted.
    if (n < 2) return;
    // n = 2 gives 32 rounds, n = 3 gives 23, and from n = 53 on only 6.
    unsigned int rounds = 6 + 52 / n;
    uint32_t sum = 0, z = v[n - 1], y;
    unsigned int p;
    while (rounds-- > 0) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        y = v[0];
        // After the loop p is n-1, and the last word is mixed with v[0] as its right neighbour,
        // wrapping around.
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void xxtea_decrypt_words(uint32_t* v, unsigned int n, const uint32_t k[4]) {
    if (n < 2) return;
    unsigned int rounds = 6 + 52 / n;
    // sum starts where encryption ended, rounds * kDelta, and steps back down so the rounds run in
    // reverse.
    uint32_t sum = rounds * kDelta, y = v[0], z;
    unsigned int p;
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        // Words are restored from last to first, the reverse of the encryption order, each using
        // its already restored right neighbour.
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

unsigned char* xxtea_encrypt_with_key16(const unsigned char* data, unsigned int length, const unsigned char key16[16],
                                        unsigned int* outLength) {
    *outLength = 0;
    unsigned int n = 0;
    uint32_t* v = xxtea_bytes_to_words(data, length, true, &n);
    if (!v) return nullptr;
    uint32_t k[4];
    key_words(key16, k);
    xxtea_encrypt_words(v, n, k);
    // Unpacks all 4n words unchecked, so the cipher is 4n bytes and the length word stays inside
    // it.
    unsigned char* out = xxtea_words_to_bytes(v, n, false, outLength);
    free(v);
    return out;
}

unsigned char* xxtea_decrypt_with_key16(const unsigned char* data, unsigned int length, const unsigned char key16[16],
                                        unsigned int* outLength) {
    *outLength = 0;
    unsigned int n = 0;
    uint32_t* v = xxtea_bytes_to_words(data, length, false, &n);
    if (!v) return nullptr;
    unsigned char* out = nullptr;
    // Only empty input gives 0 words, and it returns null.
    if (n > 0) {
        uint32_t k[4];
        key_words(key16, k);
        xxtea_decrypt_words(v, n, k);
        out = xxtea_words_to_bytes(v, n, true, outLength);
    }
    free(v);
    return out;
}

unsigned char* xxtea_decrypt(const unsigned char* data, unsigned int length, const unsigned char* key,
                             unsigned int keyLength, unsigned int* outLength) {
    *outLength = 0;
    unsigned char* key16 = xxtea_pad_key(key, keyLength);
    if (!key16) return nullptr;
    // Input whose length is not a multiple of 4 is zero-padded into whole words before decryption.
    unsigned char* out = xxtea_decrypt_with_key16(data, length, key16, outLength);
    free(key16);
    return out;
}

unsigned char* xxtea_encrypt(const unsigned char* data, unsigned int length, const unsigned char* key,
                             unsigned int keyLength, unsigned int* outLength) {
    *outLength = 0;
    unsigned char* key16 = xxtea_pad_key(key, keyLength);
    if (!key16) return nullptr;
    unsigned char* out = xxtea_encrypt_with_key16(data, length, key16, outLength);
    free(key16);
    return out;
}
