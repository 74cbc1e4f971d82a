#ifndef NUBO_ROBOT_PLATFORMS_MESSAGE_LOG_FETCHER_H
#define NUBO_ROBOT_PLATFORMS_MESSAGE_LOG_FETCHER_H

#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/diagnosis_provider.h"

namespace nubo { namespace robot_platforms {
class CorvantaCorePlatform;
}}  // namespace nubo::robot_platforms

namespace nubo { namespace robot_platforms { namespace diagnosis {

// Copies a robot controller's diagnosis message log out, in one of two ways:
//   - a snapshot: created (updateSnapshot), measured, read piece by piece at
//     chosen offsets and released by the caller;
//   - a stash: created, measured and read piece by piece, each read naming
//     the stash by the id that the previous one returned.
// Each operation is one "message_logging/..." sub-command through the
// diagnosis provider, awaited on the calling thread. Snapshots and stashes
// live on the controller: the fetcher keeps no record of them, and a
// snapshot that the caller never releases stays allocated there.
//
// Failures are the provider's: the error handler's exceptions for a failed
// request or a time-out, ParseInvalidException for a broken service
// envelope, std::runtime_error with the controller's message for an error
// reply. A reply member that does not convert throws the conversion
// layer's std::runtime_error, and read data that is missing or does not
// decode std::invalid_argument "value". Nothing is caught here.
//
// No mutable state: several threads may use one fetcher; the order of the
// pieces of one snapshot or stash is the callers' business.
class MessageLogFetcher : public boost::enable_shared_from_this<MessageLogFetcher> {
public:
  // A fetcher over a diagnosis provider on the platform's controller client;
  // an empty pointer when the facade is empty or has no client. Sends nothing.
  static boost::shared_ptr<MessageLogFetcher> createMessageLogFetcher(
      CorvantaCorePlatform& platform);

  // InvalidArgumentsException "no diagnosis provider" for an empty pointer.
  explicit MessageLogFetcher(boost::shared_ptr<nubo::features::DiagnosisProvider> provider);

  // A new snapshot; its id.
  int updateSnapshot();
  // The snapshot's size in bytes.
  int getSnapshotSize(int snapshotId);
  // Asks for up to bufferSize bytes of the snapshot at offset and copies the
  // bytes that arrived into the buffer, at most bufferSize; returns how many
  // were copied. The rest of the buffer is untouched. A null buffer with a
  // non-zero size throws InvalidArgumentsException and sends nothing; when
  // the request or its reply fails, the buffer is untouched.
  int readSnapshot(int snapshotId, unsigned int offset, unsigned char* buffer,
                   unsigned int bufferSize);
  // The same request for up to maxSize bytes; the bytes that arrived, at most
  // maxSize. Nothing of maxSize is allocated beforehand, so a large maximum
  // costs only what the controller sends.
  std::vector<unsigned char> readSnapshotBytes(int snapshotId, unsigned int offset,
                                               unsigned int maxSize);
  // Releases the snapshot on the controller; its reply is not read.
  void releaseSnapshot(int snapshotId);

  // A new stash; its id.
  unsigned int createStash();
  // The current stash's id and size, from one request.
  void getStashSize(unsigned int& id, int& size);
  // As readSnapshot, for the stash `id`; `id` then holds the id the
  // controller answered with, to continue the stash with. A failure leaves
  // both `id` and the buffer untouched.
  int readStash(unsigned int& id, unsigned int offset, unsigned char* buffer,
                unsigned int bufferSize);

private:
  const boost::shared_ptr<nubo::features::DiagnosisProvider> provider_;
};

}}}  // namespace nubo::robot_platforms::diagnosis

#endif
