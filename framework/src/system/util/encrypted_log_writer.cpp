/*
 * Produces the two kinds of block that make up an encrypted log file. The constructor draws the
 * key and loads it into the cipher context; sealKey encrypts that key for the file's start, and
 * encryptChunk reuses the context for each record block. Key and context live as long as the
 * object, and the destructor wipes the one and frees the other.
 */
#include "system/util/encrypted_log_writer.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include <boost/random/random_device.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace nubo { namespace system { namespace util {

namespace {

const char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

const unsigned char kZeroIv[16] = {0};

// This deleter and the two below let sealKey return early at any step without leaking OpenSSL
// objects.
struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxDeleter {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};

}  // namespace

EncryptedLogWriter::EncryptedLogWriter() : ctx_(nullptr) {
  {
    boost::random::random_device source;
    // The alphabet has 62 characters; the distribution reduces the
    // source's range without bias.
    boost::random::uniform_int_distribution<int> pick(0, 61);
    // Indexes 0 to 61 cover the whole alphabet but not its terminating zero. The key is 32 raw
    // characters with no terminator.
    for (std::size_t i = 0; i < kKeyLength; ++i) {
      key_[i] = static_cast<unsigned char>(kKeyAlphabet[pick(source)]);
    }
  }
  ctx_ = EVP_CIPHER_CTX_new();
  if (ctx_ == nullptr || EVP_EncryptInit_ex(ctx_, EVP_aes_256_cbc(), nullptr, key_, kZeroIv) != 1) {
    // The destructor does not run when a constructor throws, so the context and the key are
    // cleaned up here. Freeing a null context is allowed.
    EVP_CIPHER_CTX_free(ctx_);
    OPENSSL_cleanse(key_, sizeof key_);
    throw std::runtime_error("EncryptedLogWriter: cipher set-up failed");
  }
}

EncryptedLogWriter::~EncryptedLogWriter() {
  EVP_CIPHER_CTX_free(ctx_);
  OPENSSL_cleanse(key_, sizeof key_);
}

std::vector<unsigned char> EncryptedLogWriter::sealKey(const std::string& publicKeyPem) const {
  std::vector<unsigned char> sealed;
  // The upper limit keeps the cast to int below from overflowing.
  if (publicKeyPem.empty() || publicKeyPem.size() > 0x7fffffffu) {
    return sealed;
  }
  // The BIO reads the string's own memory without copying it, so publicKeyPem must stay unchanged
  // while it is in use.
  std::unique_ptr<BIO, BioDeleter> bio(
      BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())));
  if (!bio) {
    return sealed;
  }
  std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
      PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key || EVP_PKEY_is_a(key.get(), "RSA") != 1) {
    return sealed;
  }
  const int modulusBytes = EVP_PKEY_get_size(key.get());
  if (modulusBytes < static_cast<int>(kKeyLength)) {
    return sealed;
  }
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter> ctx(
      EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) != 1) {
    return sealed;
  }
  // Without padding, RSA takes exactly as many bytes as the modulus has: for 2048 bits that is
  // 256, the 32 key characters and 224 zeros. The key goes first, and its leading ASCII byte is at
  // most 0x7A, which keeps the number below a modulus whose top bit is set.
  std::vector<unsigned char> block(static_cast<std::size_t>(modulusBytes), 0);
  std::memcpy(block.data(), key_, kKeyLength);
  std::size_t outLength = block.size();
  sealed.resize(outLength);
  const bool ok =
      EVP_PKEY_encrypt(ctx.get(), sealed.data(), &outLength, block.data(), block.size()) == 1 &&
      outLength == block.size();
  // Wiped before the result is tested, so the plain key copy is cleared on success and on failure
  // alike.
  OPENSSL_cleanse(block.data(), block.size());
  if (!ok) {
    sealed.clear();
  }
  return sealed;
}

// The caller provides kChunkLength bytes at out, whatever size is. A longer line must be cut
// beforehand: 300 bytes take two calls, the second with 44 bytes and 212 zeros.
bool EncryptedLogWriter::encryptChunk(const char* data, std::size_t size, unsigned char* out) {
  if (size > kChunkLength) {
    return false;
  }
  unsigned char plain[kChunkLength] = {0};
  if (size > 0) {
    std::memcpy(plain, data, size);
  }
  // Every block starts again from the zero initialisation vector; the key
  // schedule set up in the constructor stays.
  int written = 0;
  // Cipher padding is off because 256 is already a multiple of the 16-byte AES block; with it on,
  // the final step would add 16 bytes and break the fixed block size. Hence the check that this
  // step writes nothing.
  int finalWritten = 0;
  const bool ok =
      EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, kZeroIv) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx_, 0) == 1 &&
      EVP_EncryptUpdate(ctx_, out, &written, plain, static_cast<int>(kChunkLength)) == 1 &&
      written == static_cast<int>(kChunkLength) &&
      EVP_EncryptFinal_ex(ctx_, out + written, &finalWritten) == 1 && finalWritten == 0;
  OPENSSL_cleanse(plain, sizeof plain);
  return ok;
}

}}}  // namespace nubo::system::util
