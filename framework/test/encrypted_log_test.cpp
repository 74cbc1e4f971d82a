/*
 * Checks the encrypted form of the log files that FileLogAppender writes by opening them with the
 * private half of an RSA key pair made in the process. A test gets its own directory from the
 * fixture, appends records through a sink, lets the sink's scope end, and then turns the file into
 * a DecryptedLog. The expected layout is one RSA block that carries an AES key, followed by
 * records in separately encrypted 256-byte blocks. The last two tests turn to sinks that have no
 * usable key and so must refuse to write.
 */
#include "system/util/file_log_appender.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "log_capture.h"
#include "system/util/clock.h"
#include "system/util/file_utils.h"
#include "system/util/log_config.h"
#include "system/util/log_data.h"
#include "system/util/log_manager.h"

namespace util = nubo::system::util;
using nubo::testing::LogCapture;
using nubo::testing::ScopedLogCapture;

namespace {

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
typedef std::unique_ptr<EVP_PKEY, PkeyDeleter> Pkey;

// Writes the public half of the key to a memory BIO and copies the PEM text out. Returns an empty
// string when the BIO cannot be made or the write fails.
std::string publicPemOf(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string pem;
  if (bio != nullptr && PEM_write_bio_PUBKEY(bio, key) == 1) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text must be copied before BIO_free.
    const long size = BIO_get_mem_data(bio, &data);
    pem.assign(data, static_cast<std::size_t>(size));
  }
  // BIO_free accepts null, so the path where BIO_new failed may come through here too.
  BIO_free(bio);
  return pem;
}

// A key pair made for this test run; no private key is kept anywhere else.
// 2048 bits keep the key generation quick (also under emulation); the key
// block then takes 256 bytes instead of the 512 of the built-in key.
struct TestKeyPair {
  // Null when key generation failed; SetUp checks this before a test body runs.
  Pkey key;
  std::string publicPem;
};

// The pair is made at the first call and then shared by the tests of the process, so the slow key
// generation happens once.
const TestKeyPair& testKeyPair() {
  static const TestKeyPair pair = [] {
    TestKeyPair made;
    // The bit count goes through a variadic call that reads a size_t for RSA, so the cast matters:
    // a plain int could be read with the wrong width.
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(2048)));
    if (made.key) {
      made.publicPem = publicPemOf(made.key.get());
    }
    return made;
  }();
  return pair;
}

// An encrypted log file read back with the private key.
struct DecryptedLog {
  // Becomes true only once the whole file has been decrypted. While it is false, error gives the
  // reason and the other fields may be filled only in part.
  bool ok = false;
  std::string error;
  std::string aesKey;  // the first 32 bytes of the key block
  bool keyBlockPaddedWithZeros = false;
  std::vector<std::string> blocks;  // each 256 plaintext bytes
  // The lines as a reader sees them: the blocks joined, with the zero bytes
  // that end each line's last block dropped.
  std::string text() const {
    // Filler is cut from each block by itself, before joining. A line of 257 bytes fills one block
    // and puts 1 byte and 255 zeros in the next, which join to 257 bytes again. A zero byte with
    // other text after it in the same block stays.
    std::string joined;
    for (const std::string& block : blocks) {
      std::size_t end = block.size();
      // Testing end first keeps a block of nothing but zeros from being read before its start;
      // such a block adds nothing.
      while (end > 0 && block[end - 1] == '\0') {
        --end;
      }
      joined.append(block, 0, end);
    }
    return joined;
  }
};

// Reads the key block, whose size is that of the RSA key, and then decrypts the records in steps
// of 256 bytes. With the 2048-bit test key, a file of five record blocks is 256 + 5 * 256 = 1536
// bytes long.
DecryptedLog decryptLog(const std::vector<unsigned char>& file, EVP_PKEY* privateKey) {
  DecryptedLog log;
  const std::size_t keyBlockSize = static_cast<std::size_t>(EVP_PKEY_get_size(privateKey));
  // The length is compared first because the unsigned subtraction would wrap on a shorter file. A
  // file of just the key block passes and yields no record blocks.
  if (file.size() < keyBlockSize || (file.size() - keyBlockSize) % 256 != 0) {
    log.error = "file size " + std::to_string(file.size()) + " does not fit the layout";
    return log;
  }
  std::vector<unsigned char> keyBlock(keyBlockSize);
  std::size_t keyBlockLength = keyBlock.size();
  EVP_PKEY_CTX* rsa = EVP_PKEY_CTX_new_from_pkey(nullptr, privateKey, nullptr);
  // Without RSA padding the result is as long as the key block, so the filler behind the AES key
  // can be inspected. Raw RSA has no check of its own, so success here does not prove that the
  // content is right; the first test therefore also looks at the key text and the filler.
  const bool opened =
      rsa != nullptr && EVP_PKEY_decrypt_init(rsa) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(rsa, RSA_NO_PADDING) == 1 &&
      EVP_PKEY_decrypt(rsa, keyBlock.data(), &keyBlockLength, file.data(), keyBlockSize) == 1 &&
      keyBlockLength == keyBlockSize;
  EVP_PKEY_CTX_free(rsa);
  if (!opened) {
    log.error = "key block does not decrypt";
    return log;
  }
  // AES-256 takes a key of 32 bytes; with the test key the other 224 bytes of the block are
  // filler.
  log.aesKey.assign(keyBlock.begin(), keyBlock.begin() + 32);
  log.keyBlockPaddedWithZeros =
      std::all_of(keyBlock.begin() + 32, keyBlock.end(), [](unsigned char b) { return b == 0; });

  EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
  const unsigned char zeroIv[16] = {0};
  for (std::size_t at = keyBlockSize; at < file.size(); at += 256) {
    // EVP_DecryptUpdate may need room for one cipher block more than its input, hence the 16 extra
    // bytes.
    unsigned char plain[256 + 16];
    int n = 0;
    int last = 0;
    // Initialising again for every block starts a new CBC chain, so no block depends on the one
    // before it. Padding is switched off because 256 bytes are 16 whole cipher blocks; with
    // padding on, the final call would look for padding bytes and reject or shorten the block.
    if (EVP_DecryptInit_ex(aes, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(log.aesKey.data()),
                           zeroIv) != 1 ||
        EVP_CIPHER_CTX_set_padding(aes, 0) != 1 ||
        EVP_DecryptUpdate(aes, plain, &n, file.data() + at, 256) != 1 ||
        EVP_DecryptFinal_ex(aes, plain + n, &last) != 1 || n + last != 256) {
      EVP_CIPHER_CTX_free(aes);
      log.error = "record block does not decrypt";
      return log;
    }
    // The explicit length keeps zero bytes, where a plain C string would end.
    log.blocks.push_back(std::string(reinterpret_cast<const char*>(plain), 256));
  }
  EVP_CIPHER_CTX_free(aes);
  log.ok = true;
  return log;
}

// The AES key is expected to be 32 letters or digits. The cast is needed because isalnum is
// undefined for negative char values.
bool isKeyText(const std::string& key) {
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

// "[%12.3f] " of some millisecond reading in [fromMs, toMs] followed by rest.
bool isTimed(const std::string& text, std::int64_t fromMs, std::int64_t toMs,
             const std::string& rest) {
  // The exact time of a record is unknown, so each millisecond between the two readings, both
  // included, is tried. For example 1234567 ms gives "[    1234.567] ", always compared together
  // with the whole rest of the line.
  for (std::int64_t ms = fromMs; ms <= toMs; ++ms) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%12.3f] ", static_cast<double>(ms) / 1000.0);
    if (text == stamp + rest) {
      return true;
    }
  }
  return false;
}

class EncryptedLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so the tests can use the key without checking
    // it.
    ASSERT_TRUE(testKeyPair().key) << "test key pair could not be made";
    std::string pattern = util::temp_dir() + "encrypted_log_test.XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
    // string.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    boost::system::error_code ignored;
    boost::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  static DecryptedLog read(const std::string& file) {
    return decryptLog(util::read_all_bytes(file), testKeyPair().key.get());
  }

  // Appends one record and returns the clock readings around it.
  static std::pair<std::int64_t, std::int64_t> append(util::LogAppender& sink,
                                                      const std::string& source,
                                                      const std::string& text) {
    // One reading is taken before the record is built and one after the append returns, so the
    // time written in the line must lie between them.
    const std::int64_t before = util::high_resolution_clock::get_time_in_ms();
    sink.append(boost::make_shared<const util::LogData>(source, util::LogLevelInfo, text));
    return std::make_pair(before, util::high_resolution_clock::get_time_in_ms());
  }

  std::string dir_;
};

}  // namespace

TEST_F(EncryptedLogTest, LinesDecryptWithThePrivateKeyInWholeBlocks) {
  const std::string file = path("enc.log");
  // "[" 12 digits "] [s] [INFO] " is 26 bytes, the line feed one more.
  const std::string exactText(256 - 26 - 1, 'e');
  // One byte longer than exactText, so the line takes 257 bytes and its line feed falls into a
  // second block.
  const std::string overText(256 - 26, 'o');
  // The length is given because the literal alone would end at the inner zero byte.
  const std::string zeroText("a\0b", 3);

  std::vector<std::pair<std::int64_t, std::int64_t> > times;
  {
    util::FileLogAppender sink(file, util::LogLevelDebug, false, false, true,
                               testKeyPair().publicPem);
    ASSERT_TRUE(sink.isAvailable());
    times.push_back(append(sink, "s", "short"));
    times.push_back(append(sink, "s", exactText));
    times.push_back(append(sink, "s", overText));
    times.push_back(append(sink, "s", zeroText));
  }

  const DecryptedLog log = read(file);
  ASSERT_TRUE(log.ok) << log.error;
  EXPECT_TRUE(isKeyText(log.aesKey)) << log.aesKey;
  EXPECT_TRUE(log.keyBlockPaddedWithZeros);
  // short: 1 block; exactly 256: 1 block; 257: 2 blocks; short: 1 block.
  ASSERT_EQ(log.blocks.size(), 5u);

  const std::string& shortBlock = log.blocks[0];
  // Without a line feed, npos + 1 wraps to 0 and the comparison below fails on an empty text.
  const std::size_t shortLength = shortBlock.find('\n') + 1;
  EXPECT_TRUE(isTimed(shortBlock.substr(0, shortLength), times[0].first, times[0].second,
                      "[s] [INFO] short\n"))
      << shortBlock.substr(0, shortLength);
  // The short line is 26 + 5 + 1 = 32 bytes, which leaves 224 zero bytes of filler.
  EXPECT_EQ(shortBlock.substr(shortLength), std::string(256 - shortLength, '\0'));

  EXPECT_TRUE(
      isTimed(log.blocks[1], times[1].first, times[1].second, "[s] [INFO] " + exactText + "\n"));

  EXPECT_TRUE(isTimed(log.blocks[2] + log.blocks[3].substr(0, 1), times[2].first, times[2].second,
                      "[s] [INFO] " + overText + "\n"));
  EXPECT_EQ(log.blocks[3], "\n" + std::string(255, '\0'));

  // The encrypted form keeps a zero byte inside the text.
  EXPECT_TRUE(isTimed(log.blocks[4].substr(0, 26 + 4), times[3].first, times[3].second,
                      "[s] [INFO] " + zeroText + "\n"));
  // The prefix of 26, three text bytes and the line feed make 30; the rest is filler.
  EXPECT_EQ(log.blocks[4].substr(30), std::string(256 - 30, '\0'));
}

TEST_F(EncryptedLogTest, LongSourceCutsThePrefixAt254Characters) {
  const std::string file = path("long.log");
  // Longer than the whole prefix may be, so the closing bracket and the level are cut off as well.
  const std::string source(300, 'S');
  std::pair<std::int64_t, std::int64_t> time;
  {
    util::FileLogAppender sink(file, util::LogLevelDebug, false, false, true,
                               testKeyPair().publicPem);
    time = append(sink, source, "the whole text follows");
  }
  const DecryptedLog log = read(file);
  ASSERT_TRUE(log.ok) << log.error;
  // The prefix is "[" 12 digits "] [" and then as much of the source as
  // fits in 254 characters.
  EXPECT_TRUE(isTimed(log.text(), time.first, time.second,
                      "[" + std::string(254 - 16, 'S') + "the whole text follows\n"))
      << log.text();
}

TEST_F(EncryptedLogTest, ExistingFileGivesWayToANewlyKeyedFile) {
  for (bool backupExisting : {false, true}) {
    // Starts the second pass without the files of the first, which would otherwise count as an
    // existing log.
    boost::filesystem::remove_all(dir_);
    boost::filesystem::create_directory(dir_);
    const std::string file = path("again.log");
    {
      util::FileLogAppender first(file, util::LogLevelDebug, false, false, true,
                                  testKeyPair().publicPem);
      append(first, "s", "first run");
    }
    const DecryptedLog firstLog = read(file);
    ASSERT_TRUE(firstLog.ok) << firstLog.error;
    {
      // Append is on, but an encrypted file always starts anew.
      util::FileLogAppender second(file, util::LogLevelDebug, true, backupExisting, true,
                                   testKeyPair().publicPem);
      append(second, "s", "second run");
    }
    const DecryptedLog secondLog = read(file);
    ASSERT_TRUE(secondLog.ok) << secondLog.error;
    EXPECT_NE(secondLog.aesKey, firstLog.aesKey);
    EXPECT_EQ(secondLog.text().find("first run"), std::string::npos);
    EXPECT_NE(secondLog.text().find("[s] [INFO] second run\n"), std::string::npos);

    // The backup is the complete first file with its own key block, so it still opens by itself
    // and gives the same key and text.
    if (backupExisting) {
      const DecryptedLog kept = read(file + ".1");
      ASSERT_TRUE(kept.ok) << kept.error;
      EXPECT_EQ(kept.aesKey, firstLog.aesKey);
      EXPECT_EQ(kept.text(), firstLog.text());
    } else {
      EXPECT_FALSE(util::file_exists(file + ".1"));
    }
  }
}

TEST_F(EncryptedLogTest, KeyThatCannotSealMakesTheSinkUnavailable) {
  // A well-formed public key of a type that cannot encrypt the key block, unlike the first entry
  // below, which is no key at all.
  Pkey ecKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  ASSERT_TRUE(ecKey);
  const std::string keys[] = {"not a key", publicPemOf(ecKey.get())};
  for (const std::string& key : keys) {
    const std::string file = path("unsealed.log");
    // Made anew for each key and before the sink, so that the warning is caught and the count of
    // one belongs to this key alone. The append must not add a second warning.
    ScopedLogCapture capture;
    util::FileLogAppender sink(file, util::LogLevelDebug, false, false, true, key);
    EXPECT_FALSE(sink.isAvailable()) << key;
    append(sink, "s", "never written under a lost key");
    EXPECT_EQ(util::file_size(file), 0) << key;
    EXPECT_EQ(capture->count(LogCapture::with("nubo.system.util.log", util::LogLevelWarn,
                                              "Failed to write the key block of log file " + file)),
              1u)
        << key;
  }
}

// The library holds no key of its own: a sink asked to encrypt without one
// opens nothing, says why, and leaves a file already at the path alone.
TEST_F(EncryptedLogTest, EncryptingWithoutAKeyIsUnavailable) {
  const std::string file = path("keyless.log");
  // The earlier content shows whether a refused sink truncates the file. Backup is requested
  // below, so a ".1" file would show that it had been moved.
  ASSERT_TRUE(util::write_all_text(file, "earlier log"));
  const std::string expected = "no public key configured for encrypted log file " + file;
  {
    ScopedLogCapture capture;
    util::FileLogAppender sink(file, util::LogLevelDebug, false, true, true);
    EXPECT_FALSE(sink.isAvailable());
    append(sink, "s", "dropped");
    EXPECT_EQ(
        capture->count(LogCapture::with("nubo.system.util.log", util::LogLevelWarn, expected)), 1u);
  }
  {
    // The same through a configuration that names no key.
    ScopedLogCapture capture;
    util::LogConfig config;
    util::FileLogAppenderConfig settings;
    settings.path = file;
    settings.encrypt = true;
    config.files.push_back(settings);
    // Makes sure that the configuration brings no key by default, or the warning expected below
    // would not be due.
    EXPECT_TRUE(config.files[0].publicKeyPem.empty());
    util::LogManager manager;
    manager.configWith(config, "");
    EXPECT_EQ(
        capture->count(LogCapture::with("nubo.system.util.log", util::LogLevelWarn, expected)), 1u);
  }
  // Checked after both attempts, the direct sink and the one made through LogManager.
  EXPECT_EQ(util::read_all_text(file), "earlier log");
  EXPECT_FALSE(util::file_exists(file + ".1"));

  // A plain sink needs no key.
  util::FileLogAppender plain(path("plain.log"), util::LogLevelDebug, false, false, false);
  EXPECT_TRUE(plain.isAvailable());
}
