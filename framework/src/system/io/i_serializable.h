#ifndef NUBO_SYSTEM_IO_I_SERIALIZABLE_H
#define NUBO_SYSTEM_IO_I_SERIALIZABLE_H

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace io {

// An object that puts itself on a byte stream and reads itself back. Both
// operations return true on success and false on failure.
class ISerializable {
public:
  virtual ~ISerializable() {}
  virtual bool readFromStream(IStream& stream) = 0;
  virtual bool writeToStream(IStream& stream) const = 0;
};

}}}  // namespace nubo::system::io

#endif
