#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_WRITER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_WRITER_H

#include <string>

#include <boost/noncopyable.hpp>
#include <boost/scoped_ptr.hpp>

#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_exception.h"
#include "system/io/i_stream.h"

namespace nubo { namespace robot_platforms { namespace objects {

class CompositeMapWriterImpl;

// Saves composite maps to files and streams in the composite map file
// format. The throwing operations raise CompositeMapException for the
// format's errors and let other exceptions through; the operations that
// take an error text return false and set the text instead (and clear it
// on success).
//
// A file is never written in place: the map is saved through
// nubo::system::io::ReplacingFile, which replaces the target only once every
// write, the sync to the storage and the close succeeded, and then syncs the
// directory. A failed save leaves the previous file as it was; a saved map
// survives a power cut. A symbolic link is written through and the file keeps
// its permission bits. Wide paths are converted to UTF-8.
//
// One call at a time: the writer reuses its working buffers.
class CompositeMapWriter : private boost::noncopyable {
public:
  CompositeMapWriter();
  ~CompositeMapWriter();

  void saveFile(const std::string& path, const CompositeMap& map);
  void saveFile(const std::wstring& path, const CompositeMap& map);
  // Writes from the stream's current position; the stream is neither
  // flushed nor closed.
  void saveStream(nubo::system::io::IStream& stream, const CompositeMap& map);

  bool saveFile(std::string& errorText, const std::string& path, const CompositeMap& map);
  bool saveFile(std::string& errorText, const std::wstring& path, const CompositeMap& map);
  bool saveStream(std::string& errorText, nubo::system::io::IStream& stream,
                  const CompositeMap& map);

private:
  bool doSaveToStream_(std::string& errorText, nubo::system::io::IStream& stream,
                       const CompositeMap& map);
  // Saves to the UTF-8 path; false when the new file cannot be created.
  bool saveFileReplacing_(const std::string& path, const CompositeMap& map);

  boost::scoped_ptr<CompositeMapWriterImpl> impl_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
