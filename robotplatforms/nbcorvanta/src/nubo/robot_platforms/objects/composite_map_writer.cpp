/*
 * Saves a composite map to a file or a stream by delegating the format to the implementation
 * object and the file replacement to ReplacingFile. The throwing overloads and those with an error
 * text share the same save paths. Failure to create the new file travels as a false return up to
 * the public call, while later failures travel as exceptions.
 */
#include "nubo/robot_platforms/objects/composite_map_writer.h"

#include "nubo/robot_platforms/objects/composite_map_error_text.h"
#include "nubo/robot_platforms/objects/composite_map_writer_impl.h"
#include "system/io/replacing_file.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace objects {

namespace {

const char kOpenFailed[] = "failed to open output file";

// The error name of a save that failed at that step of its commit.
const char* commitErrorName(nubo::system::io::ReplacingFile::Step step) {
  typedef nubo::system::io::ReplacingFile File;
  switch (step) {
    case File::StepClose:
      return "failed to close output file";
    case File::StepRename:
      return "failed to replace output file";
    case File::StepSyncDirectory:
      return "failed to sync output directory";
    default:
      return "failed to flush output file";
  }
}

}  // namespace

CompositeMapWriter::CompositeMapWriter() : impl_(new CompositeMapWriterImpl()) {}

// Defined here, where the implementation type is complete, because scoped_ptr needs the full type
// to delete it.
CompositeMapWriter::~CompositeMapWriter() {}

bool CompositeMapWriter::saveFileReplacing_(const std::string& path, const CompositeMap& map) {
  nubo::system::io::ReplacingFile file(path);
  if (!file.open()) return false;
  impl_->saveToStream(file, map);  // on an exception the file discards itself
  // Reached only after the whole map has been written; an exception from the save skips the
  // commit.
  if (!file.commit()) {
    NUBO_COMPOSITE_MAP_RAISE(commitErrorName(file.failedStep()), "saveFile");
  }
  return true;
}

void CompositeMapWriter::saveFile(const std::string& path, const CompositeMap& map) {
  if (!saveFileReplacing_(path, map)) {
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "saveFile");
  }
}

void CompositeMapWriter::saveFile(const std::wstring& path, const CompositeMap& map) {
  std::string narrow;
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    // A path that cannot be converted is reported like a file that cannot be opened.
    NUBO_COMPOSITE_MAP_RAISE(kOpenFailed, "saveFile");
  }
  saveFile(narrow, map);
}

void CompositeMapWriter::saveStream(nubo::system::io::IStream& stream, const CompositeMap& map) {
  impl_->saveToStream(stream, map);
}

bool CompositeMapWriter::saveFile(std::string& errorText, const std::string& path,
                                  const CompositeMap& map) {
  // Starts true so that an exception inside the save keeps the text set for it. A failed open
  // returns normally and would look like success to runWithErrorText, so the flag overrides both
  // the text and the result.
  bool opened = true;
  const bool saved =
      detail::runWithErrorText(errorText, [&]() { opened = saveFileReplacing_(path, map); });
  if (!opened) {
    errorText = kOpenFailed;
    return false;
  }
  return saved;
}

bool CompositeMapWriter::saveFile(std::string& errorText, const std::wstring& path,
                                  const CompositeMap& map) {
  std::string narrow;
  if (!nubo::system::util::wcs_to_utf8(narrow, path)) {
    errorText = kOpenFailed;
    return false;
  }
  // The narrow overload sets or clears the error text from here on.
  return saveFile(errorText, narrow, map);
}

bool CompositeMapWriter::saveStream(std::string& errorText, nubo::system::io::IStream& stream,
                                    const CompositeMap& map) {
  return doSaveToStream_(errorText, stream, map);
}

bool CompositeMapWriter::doSaveToStream_(std::string& errorText, nubo::system::io::IStream& stream,
                                         const CompositeMap& map) {
  return detail::runWithErrorText(errorText, [&]() { impl_->saveToStream(stream, map); });
}

}}}  // namespace nubo::robot_platforms::objects
