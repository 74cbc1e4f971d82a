/*
 * Opens the source of a composite map and hands it to CompositeMapReaderImpl as a stream. Wide
 * paths are converted and passed to the narrow overload, so files and caller-supplied streams all
 * end in loadFromStream. The overloads with an error text report an open failure themselves and
 * leave failures during loading to runWithErrorText.
 */
#include "nubo/robot_platforms/objects/composite_map_reader.h"

#include "nubo/robot_platforms/objects/composite_map_error_text.h"
#include "nubo/robot_platforms/objects/composite_map_reader_impl.h"
#include "system/io/file_stream.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace objects {

namespace {

const char kOpenFailed[] = "failed to open input file";

}  // namespace

CompositeMapReader::CompositeMapReader() : impl_(new CompositeMapReaderImpl()) {}

// Defined here because scoped_ptr needs the complete CompositeMapReaderImpl to delete it, and the
// header only declares that class.
CompositeMapReader::~CompositeMapReader() {}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(const std::string& path) {
  nubo::system::io::FileStream file;
  if (!file.open(path, nubo::system::io::OpenFileModeRead)) {
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "loadFile");
  }
  return impl_->loadFromStream(file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(const std::wstring& path) {
  std::string narrow;
  // A path that cannot be converted names no file to open, so it is reported with the same text as
  // a failed open.
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "loadFile");
  }
  return loadFile(narrow);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadStream(nubo::system::io::IStream& stream) {
  return impl_->loadFromStream(stream);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(std::string& errorText,
                                                             const std::string& path) {
  nubo::system::io::FileStream file;
  if (!file.open(path, nubo::system::io::OpenFileModeRead)) {
    errorText = kOpenFailed;
    return boost::shared_ptr<CompositeMap>();
  }
  return doLoadFromStream_(errorText, file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(std::string& errorText,
                                                             const std::wstring& path) {
  std::string narrow;
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    errorText = kOpenFailed;
    return boost::shared_ptr<CompositeMap>();
  }
  return loadFile(errorText, narrow);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadStream(std::string& errorText,
                                                               nubo::system::io::IStream& stream) {
  return doLoadFromStream_(errorText, stream);
}

// `map` is assigned only when loadFromStream returns, so a load that throws leaves it null and the
// caller never gets a partly read map.
boost::shared_ptr<CompositeMap> CompositeMapReader::doLoadFromStream_(
    std::string& errorText, nubo::system::io::IStream& stream) {
  boost::shared_ptr<CompositeMap> map;
  detail::runWithErrorText(errorText, [&]() { map = impl_->loadFromStream(stream); });
  return map;
}

}}}  // namespace nubo::robot_platforms::objects
