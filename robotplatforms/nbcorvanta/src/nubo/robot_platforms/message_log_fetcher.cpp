/*
 * Turns calls on snapshots and stashes of the message log into sub-commands of the diagnosis
 * provider. A call fills a request record where it has arguments, sends its JSON form and decodes
 * the reply into the matching response record. The fetcher stores nothing but the provider: the
 * caller holds the snapshot or stash id and the offset, and passes them again for each read. A
 * snapshot is created first, then sized and read by its id, and released by the caller.
 */
#include "nubo/robot_platforms/message_log_fetcher.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include <json/json.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include "core/exceptions.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"
#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "system/diagnosis/diagnosis_message.h"
#include "system/diagnosis/diagnosis_message_json.h"

namespace nubo { namespace robot_platforms { namespace diagnosis {

namespace dm = nubo::system::util::diagnosis_message;
namespace json = nubo::system::serialization::json;

namespace {

// Throws the exception under its own type, so that callers can catch that type. Function and line
// come from the caller, because __func__ and __LINE__ written here would name this helper.
template <class Exception>
[[noreturn]] void raise(const std::string& message, const char* function, int line) {
  Exception error(message);
  error.Init(__FILE__, function, line);
  throw error;
}

template <class Record>
Json::Value formOf(const Record& record) {
  return json::Serializer<Record>::serialize(record);
}

// The record type appears only in the return value, so callers must name it, whereas formOf
// deduces it from its argument.
template <class Record>
Record recordOf(const Json::Value& reply) {
  return json::Serializer<Record>::deserialize(reply);
}

// A null buffer is accepted with size 0. The read methods call this before they send anything, so
// a refused buffer costs no request.
void checkBuffer(const unsigned char* buffer, unsigned int bufferSize, const char* function,
                 int line) {
  if (buffer == nullptr && bufferSize != 0) {
    raise<InvalidArgumentsException>("buffer: null pointer", function, line);
  }
}

// Copies what arrived, never more than the buffer holds; the count copied.
int copyOut(const std::vector<unsigned char>& data, unsigned char* buffer,
            unsigned int bufferSize) {
  const std::size_t count = std::min(data.size(), static_cast<std::size_t>(bufferSize));
  // With nothing to copy either pointer may be null, which memcpy does not allow even for a count
  // of 0.
  if (count != 0) std::memcpy(buffer, data.data(), count);
  return static_cast<int>(count);
}

}  // namespace

// Gives an empty pointer when the platform's implementation is absent or of another type, or when
// it has no client. Nothing is sent in any of these cases.
boost::shared_ptr<MessageLogFetcher> MessageLogFetcher::createMessageLogFetcher(
    CorvantaCorePlatform& platform) {
  const boost::shared_ptr<detail::CorvantaCorePlatformImpl> impl =
      boost::dynamic_pointer_cast<detail::CorvantaCorePlatformImpl>(platform.getImpl());
  if (!impl) return boost::shared_ptr<MessageLogFetcher>();
  const boost::shared_ptr<detail::CorvantaTcpClient> client = impl->getTcpClient();
  if (!client) return boost::shared_ptr<MessageLogFetcher>();
  return boost::make_shared<MessageLogFetcher>(
      boost::make_shared<CorvantaDiagnosisProvider>(client));
}

MessageLogFetcher::MessageLogFetcher(boost::shared_ptr<nubo::features::DiagnosisProvider> provider)
    : provider_(std::move(provider)) {
  // Tests the member, since the parameter has been moved from and is empty by now.
  if (!provider_) raise<InvalidArgumentsException>("no diagnosis provider", __func__, __LINE__);
}

int MessageLogFetcher::updateSnapshot() {
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/snapshot/create", Json::Value());
  return recordOf<dm::UpdateSnapshotResponse>(reply).snapshotId;
}

int MessageLogFetcher::getSnapshotSize(int snapshotId) {
  dm::GetSnapshotSizeRequest request;
  request.snapshotId = snapshotId;
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/snapshot/size", formOf(request));
  return static_cast<int>(recordOf<dm::GetSnapshotSizeResponse>(reply).size);
}

int MessageLogFetcher::readSnapshot(int snapshotId, unsigned int offset, unsigned char* buffer,
                                    unsigned int bufferSize) {
  checkBuffer(buffer, bufferSize, __func__, __LINE__);
  // Asks for exactly the buffer's size. With room for 300 bytes and 120 arriving, 120 are copied
  // and returned, and the caller's next offset is 120 higher.
  return copyOut(readSnapshotBytes(snapshotId, offset, bufferSize), buffer, bufferSize);
}

std::vector<unsigned char> MessageLogFetcher::readSnapshotBytes(int snapshotId, unsigned int offset,
                                                                unsigned int maxSize) {
  dm::ReadSnapshotRequest request;
  request.snapshotId = snapshotId;
  request.offset = offset;
  request.size = maxSize;
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/snapshot/read", formOf(request));
  // The reply's "read" may claim more than arrived: only the bytes that
  // arrived are counted, and never more than were asked for.
  dm::ReadSnapshotResponse response = recordOf<dm::ReadSnapshotResponse>(reply);
  if (response.data.size() > maxSize) response.data.resize(maxSize);
  // The data is a member of a local, which a plain return would copy; the move hands over its
  // storage.
  return std::move(response.data);
}

void MessageLogFetcher::releaseSnapshot(int snapshotId) {
  dm::ReleaseSnapshotRequest request;
  request.snapshotId = snapshotId;
  // The reply carries nothing that is used here; a failure shows only as the provider's exception.
  provider_->diagnosisRequest("message_logging/snapshot/release", formOf(request));
}

unsigned int MessageLogFetcher::createStash() {
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/stash/create", Json::Value());
  return recordOf<dm::CreateStashResponse>(reply).id;
}

// Both arguments are outputs: the id passed in is not sent. They are assigned after the reply is
// decoded, so an exception leaves both as they were.
void MessageLogFetcher::getStashSize(unsigned int& id, int& size) {
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/stash/size", Json::Value());
  const dm::GetStashSizeResponse response = recordOf<dm::GetStashSizeResponse>(reply);
  id = response.id;
  size = static_cast<int>(response.size);
}

int MessageLogFetcher::readStash(unsigned int& id, unsigned int offset, unsigned char* buffer,
                                 unsigned int bufferSize) {
  checkBuffer(buffer, bufferSize, __func__, __LINE__);
  dm::ReadStashRequest request;
  request.id = id;
  request.offset = offset;
  request.size = bufferSize;
  const Json::Value reply =
      provider_->diagnosisRequest("message_logging/stash/read", formOf(request));
  const dm::ReadStashResponse response = recordOf<dm::ReadStashResponse>(reply);
  // The id is sent with the request and then replaced by the one in the reply, so a caller that
  // reads in pieces should compare it with the id it passed before joining the bytes to earlier
  // ones.
  id = response.id;
  // Unlike the snapshot read, nothing is trimmed beforehand; the bound on the copy keeps a longer
  // reply inside the buffer.
  return copyOut(response.data, buffer, bufferSize);
}

}}}  // namespace nubo::robot_platforms::diagnosis
