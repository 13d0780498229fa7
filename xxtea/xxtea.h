// XXTEA (Corrected Block TEA) over whole byte strings, with the plain length
// carried in the last word of the ciphertext.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns a malloc'd buffer (plain text followed by a 0 byte) or null; the
// caller frees it with free(). *outLength is 0 on failure.
unsigned char* xxtea_decrypt(const unsigned char* data, unsigned int length, const unsigned char* key,
                             unsigned int keyLength, unsigned int* outLength);
// Returns a malloc'd buffer of 4n cipher bytes followed by a 0 byte.
unsigned char* xxtea_encrypt(const unsigned char* data, unsigned int length, const unsigned char* key,
                             unsigned int keyLength, unsigned int* outLength);

// The inner steps, exposed for tests.
unsigned char* xxtea_pad_key(const unsigned char* key, unsigned int length);
uint32_t* xxtea_bytes_to_words(const unsigned char* bytes, unsigned int length, bool appendLength,
                               unsigned int* outCount);
unsigned char* xxtea_words_to_bytes(const uint32_t* words, unsigned int n, bool checkLength, unsigned int* outLength);
void xxtea_encrypt_words(uint32_t* words, unsigned int n, const uint32_t key[4]);
void xxtea_decrypt_words(uint32_t* words, unsigned int n, const uint32_t key[4]);
unsigned char* xxtea_encrypt_with_key16(const unsigned char* data, unsigned int length, const unsigned char key16[16],
                                        unsigned int* outLength);
unsigned char* xxtea_decrypt_with_key16(const unsigned char* data, unsigned int length, const unsigned char key16[16],
                                        unsigned int* outLength);
