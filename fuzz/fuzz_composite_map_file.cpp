// The composite map file reader, through its public facade: the input is the
// file's bytes, read from a memory stream and from a file.
//
// Properties:
// - a load fails only with a CompositeMapException named by the format (or
//   boost's bad_lexical_cast for a number text that does not convert);
//   nothing else escapes, and nothing is allocated far beyond the input;
// - the error-text variants agree with the throwing one (null and the
//   exception's description), and the file facade with the stream facade;
// - a map that loads saves (to a stream and to a file) unless it holds a
//   layer that the format cannot write back, named by the writer's error;
//   what it saves loads to an equal map, and saving that map again gives the
//   same bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "fuzz_support.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_exception.h"
#include "nubo/robot_platforms/objects/composite_map_reader.h"
#include "nubo/robot_platforms/objects/composite_map_writer.h"
#include "nubo/robot_platforms/objects/grid_map_layer.h"
#include "nubo/robot_platforms/objects/line_map_layer.h"
#include "nubo/robot_platforms/objects/map_layer.h"
#include "nubo/robot_platforms/objects/points_map_layer.h"
#include "nubo/robot_platforms/objects/pose_map_layer.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"

namespace {

namespace objects = nubo::robot_platforms::objects;
using nubo::system::io::MemoryReadStream;
using nubo::system::io::MemoryWriteStream;
// A null MapPtr stands for a failed load in the checks below; they compare null-ness between
// facades, never the pointers themselves.
typedef boost::shared_ptr<objects::CompositeMap> MapPtr;
typedef std::vector<unsigned char> Bytes;

// The reader's error names.
const std::set<std::string>& readerErrors() {
  // Built once, on the first call, and kept for later inputs. loadThrowing looks up the
  // exception's whole message here, so a new or reworded reader error must be entered with exactly
  // the same spelling, or the first input that triggers it is reported as undocumented.
  static const std::set<std::string> names = {
      "StreamNotReadable",
      "ReadBwcmFileHeaderFailed",
      "BwcmFileHeaderWrongSignature",
      "BwcmFileReaderVersionTooLow",
      "BwcmFileHeaderSizeNotConsistent",
      "ReadMetadataEntryCntFailed",
      "ReadUtf8StringLenFailed",
      "ReadUtf8StringContentFailed",
      "ReadMapSectionSizeFailed",
      "CalcMapBodySizeInFileWrong",
      "ReadMapBodyFailed",
      "LinesCountOfLineMapNotFoundInMetadata",
      "PoseEntryCountOfPoseMapNotFoundInMetadata",
      "PointEntryCountOfPointMapNotFoundInMetadata",
      "LinesCountOfLineMapTooLargeForSizeT",
      "PoseEntryCountOfPoseMapTooLargeForSizeT",
      "PointEntryCountOfPointMapTooLargeForSizeT",
      "LineNameInLineMapDuplicated",
      "PoseEntryNameInPoseMapDuplicated",
      "ReadStartXOfLineFailed",
      "ReadStartYOfLineFailed",
      "ReadEndXOfLineFailed",
      "ReadEndYOfLineFailed",
      "ReadTagCntOfPoseEntryFailed",
      "ReadPoseXInPoseEntryFailed",
      "ReadPoseYInPoseEntryFailed",
      "ReadPoseYawInPoseEntryFailed",
      "ReadFlagsOfPoseEntryFailed",
      "ReadPointIdOfPointEntryFailed",
      "ReadPointXInPointEntryFailed",
      "ReadPointYInPointEntryFailed",
      "ReadPointCircularErrorProbabilityInPointEntryFailed",
      "ReadTagCntOfPointEntryFailed",
      "GridMapDataSizeNotMatchDimension",
      "failed to RLEDecode()",
  };
  return names;
}

// One load through the throwing facade: the map, or the description that
// the error-text facade must report.
struct Load {
  MapPtr map;
  // Stays empty when the load gave a map. That empty text is then what the error-text facades must
  // report for a success.
  std::string errorText;
};

// Turns the outcome of the throwing load into a value, so that the other facades can be held
// against it. Two exception types become an error text; anything else that is thrown ends in
// nbfuzz::fail.
Load loadThrowing(objects::CompositeMapReader& reader, const Bytes& bytes) {
  MemoryReadStream stream(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  Load load;
  try {
    load.map = reader.loadStream(stream);
    FUZZ_CHECK(load.map, "the throwing load returned no map and threw nothing");
  } catch (const objects::CompositeMapException& e) {
    // The lookup uses the bare message, while the text kept below is toString(), because that is
    // the form the error-text facades are compared with.
    FUZZ_CHECK(readerErrors().count(e.getMessage()) == 1,
               "an undocumented reader error: " + e.toString());
    load.errorText = e.toString();
  } catch (const boost::bad_lexical_cast& e) {
    // This exception comes from boost and has no toString(), so what() is the expected text. The
    // handler has to stand before the catch-all, which would otherwise report a bad number text as
    // a failure.
    load.errorText = e.what();
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__, "loading threw " + nbfuzz::describeCurrentException());
  }
  return load;
}

// Text of the throwing facade, null-ness and text of the error-text facade
// on a stream and on a file must agree.
void checkErrorTextFacades(objects::CompositeMapReader& reader, const Bytes& bytes,
                           const Load& expected, const std::string& path) {
  // Filled beforehand so that a load which leaves the text alone is noticed: after a success the
  // expected text is empty, and "earlier text" would not match it.
  std::string text = "earlier text";
  MemoryReadStream stream(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  const MapPtr fromStream = reader.loadStream(text, stream);
  FUZZ_CHECK(static_cast<bool>(fromStream) == static_cast<bool>(expected.map),
             "the error-text stream load disagrees with the throwing one");
  FUZZ_CHECK(text == expected.errorText,
             "error text '" + text + "', expected '" + expected.errorText + "'");

  {
    // The block closes the file before loadFile opens it; until then, bytes may still sit in the
    // stream's buffer. Truncation matters because the path is reused: after an input of 100 bytes,
    // one of 10 must not keep the other 90 as its tail.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good(), "cannot write the fuzz input file " + path);
  }
  std::string fileText = "earlier text";
  const MapPtr fromFile = reader.loadFile(fileText, path);
  FUZZ_CHECK(static_cast<bool>(fromFile) == static_cast<bool>(expected.map),
             "the file load disagrees with the stream load");
  FUZZ_CHECK(fileText == expected.errorText,
             "file error text '" + fileText + "', expected '" + expected.errorText + "'");
}

// All three coordinates count, z included. They go through sameNumber rather than ==, under which
// a NaN coordinate would not equal even itself.
bool sameLocation2d(const nubo::core::Location& a, const nubo::core::Location& b) {
  return nbfuzz::sameNumber(a.x(), b.x()) && nbfuzz::sameNumber(a.y(), b.y()) &&
         nbfuzz::sameNumber(a.z(), b.z());
}

// Compares what all layers share first, then the content that belongs to the class. `why` is set
// before the class-specific comparisons run, so it may hold a text even when the result is true;
// read it only after false.
bool sameLayer(const objects::MapLayer& a, const objects::MapLayer& b, std::string& why) {
  // typeid on a reference gives the class of the object itself. The branches below test only `a`
  // with dynamic_cast and then static_cast `b`, which is valid only because both were found here
  // to be of the same class.
  if (typeid(a) != typeid(b)) {
    why = "layer kinds differ";
    return false;
  }
  if (a.metadata().dict() != b.metadata().dict()) {
    why = "layer metadata differs";
    return false;
  }
  if (a.getName() != b.getName() || a.getUsage() != b.getUsage() || a.getType() != b.getType()) {
    why = "layer name, usage or type differs";
    return false;
  }
  if (const objects::GridMapLayer* grid = dynamic_cast<const objects::GridMapLayer*>(&a)) {
    const objects::GridMapLayer& other = static_cast<const objects::GridMapLayer&>(b);
    why = "grid layers differ";
    return sameLocation2d(grid->getOrigin(), other.getOrigin()) &&
           grid->getDimension() == other.getDimension() &&
           nbfuzz::sameNumber(grid->getResolution().x(), other.getResolution().x()) &&
           nbfuzz::sameNumber(grid->getResolution().y(), other.getResolution().y()) &&
           grid->mapData() == other.mapData();
  }
  if (const objects::LineMapLayer* lines = dynamic_cast<const objects::LineMapLayer*>(&a)) {
    const objects::LineMapLayer& other = static_cast<const objects::LineMapLayer&>(b);
    why = "line layers differ";
    // The loop below stops at the end of the first container only, so with unequal sizes the
    // second iterator could run past its own end.
    if (lines->lines().size() != other.lines().size()) return false;
    // Entries are paired by position, not looked up by key, so an entry that moved within the
    // iteration order counts as a difference too.
    for (auto i = lines->lines().begin(), j = other.lines().begin(); i != lines->lines().end();
         ++i, ++j) {
      if (i->first != j->first || i->second.name != j->second.name ||
          !sameLocation2d(i->second.start, j->second.start) ||
          !sameLocation2d(i->second.end, j->second.end) ||
          i->second.metadata.dict() != j->second.metadata.dict()) {
        return false;
      }
    }
    return true;
  }
  if (const objects::PoseMapLayer* poses = dynamic_cast<const objects::PoseMapLayer*>(&a)) {
    const objects::PoseMapLayer& other = static_cast<const objects::PoseMapLayer&>(b);
    why = "pose layers differ";
    // As with lines, equal sizes are needed before both iterators advance together.
    if (poses->poses().size() != other.poses().size()) return false;
    for (auto i = poses->poses().begin(), j = other.poses().begin(); i != poses->poses().end();
         ++i, ++j) {
      const objects::PoseEntry& p = i->second;
      const objects::PoseEntry& q = j->second;
      if (i->first != j->first || p.name != q.name || p.tags != q.tags || p.flags != q.flags ||
          !nbfuzz::sameNumber(p.pose.x(), q.pose.x()) ||
          !nbfuzz::sameNumber(p.pose.y(), q.pose.y()) ||
          !nbfuzz::sameNumber(p.pose.yaw(), q.pose.yaw()) ||
          p.metadata.dict() != q.metadata.dict()) {
        return false;
      }
    }
    return true;
  }
  if (const objects::PointsMapLayer* points = dynamic_cast<const objects::PointsMapLayer*>(&a)) {
    const objects::PointsMapLayer& other = static_cast<const objects::PointsMapLayer&>(b);
    why = "points layers differ";
    if (points->points().size() != other.points().size()) return false;
    // Points are compared index by index: the same points in another order are a difference.
    for (std::size_t i = 0; i < points->points().size(); ++i) {
      const auto& p = points->points()[i];
      const auto& q = other.points()[i];
      if (p.id != q.id || p.tags != q.tags || !sameLocation2d(p.location, q.location) ||
          !nbfuzz::sameNumber(p.circularErrorProbability, q.circularErrorProbability)) {
        return false;
      }
    }
    return true;
  }
  if (const objects::UnknownMapLayer* unknown = dynamic_cast<const objects::UnknownMapLayer*>(&a)) {
    why = "unknown layers differ";
    // The metadata was already compared above, so the uninterpreted body is what remains to check.
    return unknown->rawBody() == static_cast<const objects::UnknownMapLayer&>(b).rawBody();
  }
  // Reached by a class without a branch above. A new layer class needs one, or maps holding it
  // fail checkSameMap even when nothing changed.
  why = "a layer of an unexpected class";
  return false;
}

void checkSameMap(const objects::CompositeMap& a, const objects::CompositeMap& b) {
  FUZZ_CHECK(a.metadata().dict() == b.metadata().dict(), "file metadata differs after a save");
  // Must come before the loop, which indexes both lists by the size of the first.
  FUZZ_CHECK(a.maps().size() == b.maps().size(), "layer count differs after a save");
  for (std::size_t i = 0; i < a.maps().size(); ++i) {
    FUZZ_CHECK(a.maps()[i] && b.maps()[i], "a loaded map holds a null layer");
    std::string why;
    FUZZ_CHECK(sameLayer(*a.maps()[i], *b.maps()[i], why),
               "layer " + std::to_string(i) + " after a save: " + why);
  }
}

// The registered type texts: a layer that names one of them but was read as
// an unknown layer (its compression is not supported) cannot be written back.
bool namesKnownKind(const std::string& type) {
  return type == objects::GridMapLayer::Type || type == objects::LineMapLayer::Type ||
         type == objects::PoseMapLayer::Type || type == objects::PointsMapLayer::Type;
}

// Predicts whether the writer must accept the map; one unwritable layer decides for the whole map.
// An unknown layer with no "type" entry, or with a type outside the registered four, is still
// expected to save.
bool savesBack(const objects::CompositeMap& map) {
  for (const auto& layer : map.maps()) {
    if (dynamic_cast<const objects::UnknownMapLayer*>(layer.get()) != nullptr) {
      std::string type;
      if (layer->metadata().tryGet("type", type) && namesKnownKind(type)) return false;
    }
  }
  return true;
}

Bytes saveToMemory(objects::CompositeMapWriter& writer, const objects::CompositeMap& map,
                   std::string& errorText) {
  MemoryWriteStream stream(1024);
  // A failed save gives empty bytes. The caller judges success by the error text, not by the size.
  if (!writer.saveStream(errorText, stream, map)) return Bytes();
  // Copied out because the stream ends with this function.
  return Bytes(stream.buffer(), stream.buffer() + stream.size());
}

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that cannot be
  // opened gives an empty result, which then differs from the saved bytes.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void checkSaveAndReload(objects::CompositeMapReader& reader, objects::CompositeMapWriter& writer,
                        const objects::CompositeMap& map, const std::string& path) {
  std::string errorText;
  const Bytes saved = saveToMemory(writer, map, errorText);
  if (!savesBack(map)) {
    // The refusal is required, not just tolerated: a save that succeeds here leaves the error text
    // empty and fails the check.
    FUZZ_CHECK(
        !errorText.empty() && errorText.find("DownCastTo") != std::string::npos,
        "a layer read as unknown under a known type saved, or failed otherwise: " + errorText);
    return;
  }
  FUZZ_CHECK(errorText.empty(), "a loaded map does not save: " + errorText);

  MemoryReadStream stream(saved, MemoryReadStream::MemoryReadStreamFlagBorrow);
  std::string loadText;
  const MapPtr reloaded = reader.loadStream(loadText, stream);
  FUZZ_CHECK(reloaded, "a saved map does not load: " + loadText);
  checkSameMap(map, *reloaded);
  const Bytes savedAgain = saveToMemory(writer, *reloaded, errorText);
  FUZZ_CHECK(errorText.empty() && savedAgain == saved,
             "saving the reloaded map gives other bytes " + errorText);

  FUZZ_CHECK(writer.saveFile(errorText, path, map),
             "a loaded map does not save to a file: " + errorText);
  FUZZ_CHECK(fileBytes(path) == saved, "the file holds other bytes than the stream");
  const MapPtr fromFile = reader.loadFile(loadText, path);
  FUZZ_CHECK(fromFile, "a saved file does not load: " + loadText);
  // Compared with the map first loaded, so the file route is checked independently of the reloaded
  // one.
  checkSameMap(map, *fromFile);
}

// The process id keeps fuzzers running side by side off each other's files. With TMPDIR unset or
// empty and process 4321, "input.bwcm" becomes /tmp/nbsdk-fuzz-4321-input.bwcm.
std::string scratchPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/nbsdk-fuzz-" +
         std::to_string(static_cast<long>(getpid())) + "-" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A named local declared first, so it lives until the return and covers the loads, the saves and
  // the copies of the input.
  const nbfuzz::AllocationLimit allocations(size);
  // Reader and writer are shared by all inputs of the process, so neither may carry anything over
  // from one load or save to the next.
  static objects::CompositeMapReader reader;
  static objects::CompositeMapWriter writer;
  static const std::string inputPath = scratchPath("input.bwcm");
  static const std::string savedPath = scratchPath("saved.bwcm");

  const Bytes bytes(data, data + size);
  const Load load = loadThrowing(reader, bytes);
  checkErrorTextFacades(reader, bytes, load, inputPath);
  // Without a map there is nothing to save; such inputs end after the three loads have agreed on
  // the error.
  if (load.map) checkSaveAndReload(reader, writer, *load.map, savedPath);
  return 0;
}
