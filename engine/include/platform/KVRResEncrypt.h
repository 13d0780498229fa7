// The engine's resource decryptor: files that begin with the sign are XXTEA
// ciphertext under the key.
#pragma once
#include <string>

class KVRResEncrypt {
public:
    static KVRResEncrypt* getInstance();
    void setXXTeaKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    bool isEnabled() const { return !_key.empty() && !_sign.empty(); }
    bool isEncrypted(const unsigned char* data, size_t length) const;
    // A new malloc'd plain buffer and its length, or null when decryption fails.
    unsigned char* decrypt(const unsigned char* data, size_t length, size_t* outLength) const;
    const std::string& sign() const { return _sign; }

private:
    std::string _key;
    std::string _sign;
};
