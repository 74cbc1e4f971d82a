/*
 * Builds short-lived X.509 material with OpenSSL and hands out TLS server contexts that use it.
 * The TestCertificates constructor makes two self-signed authorities and writes their certificates
 * to a fresh temporary directory; only the first keeps its key, because serverContext signs with
 * it later. A name new to serverContext goes through makeKey and makeCertificate into an SSL_CTX,
 * which is then cached under the mutex. The paths are also listed in g_cleanup, whose destructor
 * does the removal at exit, since the TestCertificates object itself is never destroyed.
 */
#include "test_certificates.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace nubo { namespace testing {

namespace {

[[noreturn]] void fail(const std::string& what) {
  // Takes the oldest entry of the calling thread's OpenSSL error queue, so the text can describe
  // an earlier error that was left there.
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error("test certificates: " + what + ": " + text);
}

EVP_PKEY* makeKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (key == nullptr) fail("EC key generation failed");
  return key;
}

void addExtension(X509* certificate, X509V3_CTX* context, int nid, const std::string& value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value.c_str());
  if (extension == nullptr) fail("bad extension " + value);
  // X509_add_ext stores a copy, so the extension is freed here on success and failure alike,
  // before the result is tested. The -1 appends it after the existing ones.
  const int added = X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  if (added != 1) fail("cannot add extension " + value);
}

std::atomic<int> g_serial(1);

// A certificate for `key` named `commonName`, signed by the issuer (itself
// when `issuer` is null). `altNames` is the subject alternative name list of a
// server certificate; an authority has none.
X509* makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer,
                      EVP_PKEY* issuerKey, const std::string& altNames) {
  X509* certificate = X509_new();
  if (certificate == nullptr) fail("X509_new failed");
  // Versions count from zero: 2 means X.509 v3, which the extensions below require.
  X509_set_version(certificate, 2);
  // Serials differ between processes too, so that no client caches mix them.
  const std::int64_t serial = (static_cast<std::int64_t>(::getpid()) << 20) + g_serial++;
  // With pid 1000 and counter 1 the serial is 1000 * 1048576 + 1 = 1048576001. The 20 low bits
  // leave room for about a million certificates before the range of the next pid begins.
  ASN1_INTEGER_set_int64(X509_get_serialNumber(certificate), serial);
  // Starting an hour in the past tolerates a client clock that runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600L);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 7L * 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("libnbsdk tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // A self-signed certificate copies its own subject, so the name entries must already be complete
  // here.
  X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
  // An empty altNames is the only switch between the two kinds, so a server certificate must come
  // with at least one name.
  const bool authority = altNames.empty();
  if (authority) {
    addExtension(certificate, &context, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, &context, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(certificate, &context, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate, &context, NID_key_usage, "critical,digitalSignature");
    addExtension(certificate, &context, NID_ext_key_usage, "serverAuth");
    addExtension(certificate, &context, NID_subject_alt_name, altNames);
  }
  // "hash" is computed from the public key set above. The order of these two lines matters when
  // the certificate is its own issuer: the authority key identifier is then looked up in the
  // subject key identifier just added.
  addExtension(certificate, &context, NID_subject_key_identifier, "hash");
  addExtension(certificate, &context, NID_authority_key_identifier, "keyid:always");
  // Signing comes last because the signature covers all the fields and extensions set above.
  if (X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256()) == 0)
    fail("signing failed");
  return certificate;
}

void writeCertificate(const std::string& path, X509* certificate) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("test certificates: cannot write " + path);
  const bool written = PEM_write_X509(file, certificate) == 1;
  // fclose stands first in the condition so that the file is closed even after a failed write; it
  // also reports buffered data that could not be flushed.
  if (std::fclose(file) != 0 || !written) {
    throw std::runtime_error("test certificates: cannot write " + path);
  }
}

// Removes the certificate files when the process ends.
struct FileCleanup {
  std::vector<std::string> files;
  std::string directory;
  ~FileCleanup() {
    // The files go first, since rmdir removes only an empty directory.
    for (std::size_t i = 0; i < files.size(); ++i) ::unlink(files[i].c_str());
    if (!directory.empty()) ::rmdir(directory.c_str());
  }
};

FileCleanup g_cleanup;

// Records the protocols the client offers by ALPN (into the std::string that
// the connection set as its application data) and picks HTTP/1.1, the only
// protocol the test servers speak; a client that does not offer it gets no
// ALPN answer.
int selectProtocol(SSL* ssl, const unsigned char** out, unsigned char* outLength,
                   const unsigned char* in, unsigned int inLength, void*) {
  std::string* offered = static_cast<std::string*>(SSL_get_app_data(ssl));
  bool http11 = false;
  // The offer is a run of length-prefixed names. For 2 "h2" 8 "http/1.1" (12 bytes), `at` goes 0,
  // 3, 12 and the record becomes "h2,http/1.1". The loop goes on after a match so that the whole
  // offer is recorded, and stops at a name that would run past the end.
  for (unsigned int at = 0; at < inLength;) {
    const unsigned int length = in[at];
    if (at + 1 + length > inLength) break;
    const std::string name(reinterpret_cast<const char*>(in + at + 1), length);
    if (offered != nullptr) *offered += (offered->empty() ? "" : ",") + name;
    if (name == "http/1.1") {
      http11 = true;
      *out = in + at + 1;
      *outLength = static_cast<unsigned char>(length);
    }
    at += 1 + length;
  }
  return http11 ? SSL_TLSEXT_ERR_OK : SSL_TLSEXT_ERR_NOACK;
}

}  // namespace

TestCertificates& TestCertificates::instance() {
  // Never destroyed: threads of other static objects may still use it.
  static TestCertificates* const certificates = new TestCertificates();
  return *certificates;
}

TestCertificates::TestCertificates() : caKey_(nullptr), caCertificate_(nullptr) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/nbsdk-certs-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("test certificates: mkdtemp failed");
  }
  directory_ = buffer.data();
  // Registered before the steps below that can throw, so that the exit cleanup knows the directory
  // even if construction fails.
  g_cleanup.directory = directory_;

  caKey_ = makeKey();
  caCertificate_ = makeCertificate(caKey_, "libnbsdk test authority", nullptr, nullptr, "");
  caFile_ = directory_ + "/ca.pem";
  writeCertificate(caFile_, caCertificate_);
  g_cleanup.files.push_back(caFile_);

  EVP_PKEY* otherKey = makeKey();
  X509* other = makeCertificate(otherKey, "libnbsdk other authority", nullptr, nullptr, "");
  otherCaFile_ = directory_ + "/other-ca.pem";
  writeCertificate(otherCaFile_, other);
  g_cleanup.files.push_back(otherCaFile_);
  X509_free(other);
  EVP_PKEY_free(otherKey);
}

const std::string& TestCertificates::caFile() const { return caFile_; }

const std::string& TestCertificates::otherCaFile() const { return otherCaFile_; }

SSL_CTX* TestCertificates::serverContext(const std::string& name) {
  // Held while the context is made too, so that two threads asking for the same new name cannot
  // both create one.
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, SSL_CTX*>::const_iterator found = contexts_.find(name);
  if (found != contexts_.end()) return found->second;

  unsigned char address[sizeof(in_addr)];
  const bool isAddress = ::inet_pton(AF_INET, name.c_str(), address) == 1;
  std::string altNames = (isAddress ? "IP:" : "DNS:") + name;
  if (name != "localhost") altNames += ",DNS:localhost";

  EVP_PKEY* key = makeKey();
  X509* certificate = makeCertificate(key, name, caCertificate_, caKey_, altNames);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr) fail("SSL_CTX_new failed");
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_alpn_select_cb(context, &selectProtocol, nullptr);
  if (SSL_CTX_use_certificate(context, certificate) != 1 ||
      SSL_CTX_use_PrivateKey(context, key) != 1 || SSL_CTX_check_private_key(context) != 1) {
    fail("cannot load the server certificate");
  }
  X509_free(certificate);  // the context holds its own references
  EVP_PKEY_free(key);
  // Cached only once fully set up, so a name whose setup threw is tried again on the next call.
  contexts_[name] = context;
  return context;
}

}}  // namespace nubo::testing
