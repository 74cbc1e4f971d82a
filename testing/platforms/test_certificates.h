#ifndef NUBO_TESTING_PLATFORMS_TEST_CERTIFICATES_H
#define NUBO_TESTING_PLATFORMS_TEST_CERTIFICATES_H

#include <map>
#include <mutex>
#include <string>

#include <openssl/ssl.h>

namespace nubo { namespace testing {

// The TLS material of the test servers, made with OpenSSL when a test process
// first asks for it and kept for the life of the process: a certificate
// authority, a second authority that signs nothing here, and server
// certificates signed by the first, one per name. Private keys exist only in
// memory; the two authorities' certificates are written to PEM files in a
// temporary directory (removed at exit) so that clients can be told to trust
// them. Safe from any thread.
class TestCertificates {
public:
  static TestCertificates& instance();

  // The PEM file of the authority that signs every server certificate made
  // here.
  const std::string& caFile() const;
  // The PEM file of an authority that signed nothing here: a client that
  // trusts only it rejects every server made here.
  const std::string& otherCaFile() const;
  // A server context whose certificate names `name` (an IPv4 address or a
  // host name) and "localhost"; made once per name, owned here. It speaks
  // HTTP/1.1 and, when a connection's application data (SSL_set_app_data) is
  // a std::string, writes the protocols its client offers by ALPN into it,
  // comma-separated. Throws
  // std::runtime_error when OpenSSL fails.
  SSL_CTX* serverContext(const std::string& name);

private:
  TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  std::mutex mutex_;
  EVP_PKEY* caKey_;
  X509* caCertificate_;
  std::string directory_;
  std::string caFile_;
  std::string otherCaFile_;
  std::map<std::string, SSL_CTX*> contexts_;
};

}}  // namespace nubo::testing

#endif
