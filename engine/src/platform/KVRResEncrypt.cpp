/*
 * Holds an XXTEA key and a signature; a buffer counts as encrypted when it begins with the
 * signature and isEnabled() holds. decrypt strips the signature and passes the rest, with the key,
 * to xxtea_decrypt. setXXTeaKeyAndSign must run before any buffer can be recognised as encrypted,
 * and each call replaces the key and signature stored by the one before.
 */
#include "platform/KVRResEncrypt.h"

#include <climits>
#include <cstring>

#include "xxtea.h"

KVRResEncrypt* KVRResEncrypt::getInstance() {
    static KVRResEncrypt instance;
    return &instance;
}

void KVRResEncrypt::setXXTeaKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    _key.clear();
    _sign.clear();
    // Both were cleared first, so bad input leaves neither key nor signature in place.
    if (!key || !sign || keyLength <= 0 || signLength <= 0) return;
    _key.assign(key, size_t(keyLength));
    _sign.assign(sign, size_t(signLength));
}

bool KVRResEncrypt::isEncrypted(const unsigned char* data, size_t length) const {
    return isEnabled() && data && length >= _sign.size() && memcmp(data, _sign.data(), _sign.size()) == 0;
}

unsigned char* KVRResEncrypt::decrypt(const unsigned char* data, size_t length, size_t* outLength) const {
    *outLength = 0;
    // The cap keeps the cast to unsigned from truncating the length; on any refusal, outLength
    // stays 0.
    if (!isEncrypted(data, length) || length - _sign.size() > UINT_MAX) return nullptr;
    unsigned int plainLength = 0;
    unsigned char* plain = xxtea_decrypt(data + _sign.size(), unsigned(length - _sign.size()),
                                         reinterpret_cast<const unsigned char*>(_key.data()), unsigned(_key.size()),
                                         &plainLength);
    if (plain) *outLength = plainLength;
    return plain;
}
