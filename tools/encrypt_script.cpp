// Encrypts a script (or any resource) the way the game host decrypts it: the
// sign bytes followed by the XXTEA ciphertext under the key.
//
//   encrypt-script [--key KEY] [--sign SIGN] INPUT OUTPUT
//
// The key defaults to the one this build was configured with (SCRIPT_KEY); the
// sign defaults to "XXTEA" (use "resource" for engine resources).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xxtea.h"

#ifndef GAME_HOST_SCRIPT_KEY
#error "GAME_HOST_SCRIPT_KEY must be set by the build"
#endif

static bool read_file(const char* path, std::string& out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int main(int argc, char** argv) {
    std::string key = GAME_HOST_SCRIPT_KEY;
    std::string sign = "XXTEA";
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc) break;
        if (strcmp(argv[i], "--key") == 0)
            key = argv[i + 1];
        else if (strcmp(argv[i], "--sign") == 0)
            sign = argv[i + 1];
        else
            break;
    }
    if (argc - i != 2 || key.empty() || sign.empty()) {
        fprintf(stderr, "usage: %s [--key KEY] [--sign SIGN] INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    std::string plain;
    if (!read_file(argv[i], plain)) {
        fprintf(stderr, "cannot read %s\n", argv[i]);
        return 1;
    }
    if (plain.size() > 0xFFFFFFF0u) {
        fprintf(stderr, "%s is too large\n", argv[i]);
        return 1;
    }
    unsigned int length = 0;
    unsigned char* cipher = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()),
                                          reinterpret_cast<const unsigned char*>(key.data()), unsigned(key.size()),
                                          &length);
    if (!cipher) {
        fprintf(stderr, "out of memory\n");
        return 1;
    }
    FILE* out = fopen(argv[i + 1], "wb");
    bool ok = out && fwrite(sign.data(), 1, sign.size(), out) == sign.size() &&
              fwrite(cipher, 1, length, out) == length;
    if (out) ok = fclose(out) == 0 && ok;
    free(cipher);
    if (!ok) {
        fprintf(stderr, "cannot write %s\n", argv[i + 1]);
        return 1;
    }
    return 0;
}
