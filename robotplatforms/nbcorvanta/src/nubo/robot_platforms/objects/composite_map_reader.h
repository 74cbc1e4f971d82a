#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_READER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_READER_H

#include <string>

#include <boost/noncopyable.hpp>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_exception.h"
#include "system/io/i_stream.h"

namespace nubo { namespace robot_platforms { namespace objects {

class CompositeMapReaderImpl;

// Loads composite maps from files and streams. The throwing operations
// raise CompositeMapException for the format's errors and let other
// exceptions through; the operations that take an error text return a null
// pointer and set the text instead (and clear it on success). Wide paths
// are converted to UTF-8.
//
// One call at a time: the reader reuses its working buffers.
class CompositeMapReader : private boost::noncopyable {
public:
  CompositeMapReader();
  ~CompositeMapReader();

  boost::shared_ptr<CompositeMap> loadFile(const std::string& path);
  boost::shared_ptr<CompositeMap> loadFile(const std::wstring& path);
  // Reads from the stream's current position and leaves the stream where
  // reading stopped.
  boost::shared_ptr<CompositeMap> loadStream(nubo::system::io::IStream& stream);

  boost::shared_ptr<CompositeMap> loadFile(std::string& errorText, const std::string& path);
  boost::shared_ptr<CompositeMap> loadFile(std::string& errorText, const std::wstring& path);
  boost::shared_ptr<CompositeMap> loadStream(std::string& errorText,
                                             nubo::system::io::IStream& stream);

private:
  boost::shared_ptr<CompositeMap> doLoadFromStream_(std::string& errorText,
                                                    nubo::system::io::IStream& stream);

  boost::scoped_ptr<CompositeMapReaderImpl> impl_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
