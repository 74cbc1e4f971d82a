#include "system/diagnosis/serialization/log_data_serializer.h"

#include <cstdint>
#include <string>

namespace nubo { namespace system { namespace diagnosis { namespace serialization {

namespace io = nubo::system::io;
using nubo::system::util::LogLevel;
using nubo::system::util::diagnosis::LogData;

void Serializer<LogData>::read(io::IStream& stream, LogData& value) {
  Serializer<std::string>::read(stream, value.logSource);
  unsigned char level = 0;
  stream.read(&level, 1);
  value.logLevel = static_cast<LogLevel>(level);
  Serializer<std::string>::read(stream, value.logMessage);
}

void Serializer<LogData>::write(io::IStream& stream, const LogData& value) {
  Serializer<std::string>::write(stream, value.logSource);
  const unsigned char level =
      static_cast<unsigned char>(static_cast<std::uint32_t>(value.logLevel) & 0xFFu);
  stream.write(&level, 1);
  Serializer<std::string>::write(stream, value.logMessage);
}

}}}}  // namespace nubo::system::diagnosis::serialization
