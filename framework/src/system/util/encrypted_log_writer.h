#ifndef NUBO_SYSTEM_UTIL_ENCRYPTED_LOG_WRITER_H
#define NUBO_SYSTEM_UTIL_ENCRYPTED_LOG_WRITER_H

#include <cstddef>
#include <string>
#include <vector>

// OpenSSL's cipher context, kept opaque here so that users of the file sink
// do not see the OpenSSL headers.
struct evp_cipher_ctx_st;

namespace nubo { namespace system { namespace util {

// The cryptography of encrypted log files.
//
// An encrypted log file starts with a key block: the 32 characters of a
// random AES-256 key, followed by zero bytes up to the size of the RSA
// modulus, encrypted with raw RSA (no padding) under a public key. Then come
// the records as 256-byte blocks, each encrypted on its own with AES-256 in
// CBC mode under that key with an all-zero initialisation vector. Tools that
// read these files depend on exactly this layout. The public key is always
// the caller's: the library holds none of its own, since only the holder of
// the matching private key can read the files.
//
// One object holds one file's key. It is not thread-safe; the file sink
// serialises its use.
class EncryptedLogWriter {
public:
  // Plain text bytes of one record block.
  static const std::size_t kChunkLength = 256;
  // Characters of the AES-256 key.
  static const std::size_t kKeyLength = 32;

  // Draws a new key of kKeyLength letters and digits from the system's
  // non-deterministic random source and prepares the cipher. Throws
  // std::runtime_error when the random source or the cipher fails.
  EncryptedLogWriter();
  ~EncryptedLogWriter();

  EncryptedLogWriter(const EncryptedLogWriter&) = delete;
  EncryptedLogWriter& operator=(const EncryptedLogWriter&) = delete;

  // The key block for this key under the given PEM public key: the key
  // characters and zero bytes, as many as the modulus has, encrypted with
  // raw RSA. Empty when the text is not an RSA public key, the modulus is
  // too small to hold the key or the encryption fails.
  std::vector<unsigned char> sealKey(const std::string& publicKeyPem) const;

  // Encrypts size bytes of data (at most kChunkLength), padded with zero
  // bytes to kChunkLength, into out. Returns false when the cipher fails.
  bool encryptChunk(const char* data, std::size_t size, unsigned char* out);

private:
  unsigned char key_[kKeyLength];
  evp_cipher_ctx_st* ctx_;
};

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_ENCRYPTED_LOG_WRITER_H
