/*
 * Wraps one OpenSSL EVP digest context: the constructor creates it and sets it up for SHA-256,
 * `update` feeds bytes, `hexDigest` finalises it, and the destructor frees it.
 */
#include "core/utils/sha256.h"

#include <openssl/evp.h>

#include <new>

namespace orv {

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    // Failure to create or set up the context is reported as `bad_alloc`; `EVP_MD_CTX_free`
    // ignores null.
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        throw std::bad_alloc();
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::update(const char *data, std::size_t size)
{
    EVP_DigestUpdate(m_context, data, size);
}

QString Sha256::hexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Finalising ends this context's digest; a new hash needs a new object.
    EVP_DigestFinal_ex(m_context, digest, &length);
    // `toHex` writes lower-case digits, the form `isHexDigest` accepts.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

bool Sha256::isHexDigest(QStringView text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace orv
