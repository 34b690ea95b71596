#include "ptpgroupkey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

bool PTPGroupKey::hmacSha256(const void *key, size_t keyLength, const uint8_t *data, size_t length,
                             uint8_t out[kTagSize])
{
    unsigned int written = 0;
    static const uint8_t none = 0;
    if (keyLength > 0x7FFFFFFF ||
        !HMAC(EVP_sha256(), keyLength ? key : &none, static_cast<int>(keyLength), length ? data : &none, length, out,
              &written) ||
        written != kTagSize) {
        OPENSSL_cleanse(out, kTagSize);
        return false;
    }
    return true;
}

size_t PTPGroupKey::seal(uint8_t *buffer, size_t length) const
{
    if (!enabled())
        return length;
    // A datagram that cannot be tagged still goes out tagged, with a tag no peer accepts
    hmacSha256(m_key.data(), m_key.size(), buffer, length, buffer + length);
    return length + kTagSize;
}

size_t PTPGroupKey::open(const uint8_t *data, size_t length) const
{
    if (!enabled())
        return length;
    if (length <= kTagSize)
        return 0;
    const size_t body = length - kTagSize;
    uint8_t expected[kTagSize];
    if (!hmacSha256(m_key.data(), m_key.size(), data, body, expected))
        return 0;
    return CRYPTO_memcmp(expected, data + body, kTagSize) == 0 ? body : 0;
}
