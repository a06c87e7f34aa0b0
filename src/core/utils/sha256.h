#pragma once

#include <QString>

#include <cstddef>

struct evp_md_ctx_st;

namespace orv {

// An incremental SHA-256 (OpenSSL's libcrypto, which uses the CPU's SHA instructions).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void update(const char *data, std::size_t size);
    // The 64 lower-case hex digits of everything given so far; ends the digest.
    QString hexDigest();

    // True for 64 lower-case hex digits, the form hexDigest gives.
    static bool isHexDigest(QStringView text);

private:
    evp_md_ctx_st *m_context = nullptr;
};

} // namespace orv
