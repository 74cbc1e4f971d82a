/*
 * Turns a stream into a composite map: a fixed header with metadata, then as many sections as the
 * header declares, each becoming one layer. A section's metadata is read before its body, because
 * its compression and type choose the factory that parses the bytes. The factories take over that
 * metadata and often the body itself, working in two buffers that belong to the reader, so one
 * reader serves one load at a time. A failed check raises an exception and the half-built map is
 * dropped, while a section of unknown type or compression is kept as raw bytes.
 */
#include "nubo/robot_platforms/objects/composite_map_reader_impl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "system/io/bounded_read.h"

namespace nubo { namespace robot_platforms { namespace objects {

using nubo::system::io::IStream;

namespace {

// Section bodies up to this size are sized at once; longer ones only once
// the stream has shown that it holds them.
const std::uint32_t kSmallBody = 1u << 16;

// Smallest record of each kind: a bound on how many records a body can hold.
const std::size_t kMinPointRecord = 17;

// The "count" of a line, pose or points layer, removed from its metadata.
std::uint32_t takeEntryCount(Metadata& metadata, const char* missingError,
                             const char* tooLargeError) {
  // Works on the layer's own dictionary, so the caller must have swapped the section's metadata
  // into the layer first. Text that is not a number leaves as boost::bad_lexical_cast, not as one
  // of the two named errors.
  Metadata::Dict::iterator it = metadata.dict().find("count");
  if (it == metadata.dict().end()) {
    NUBO_COMPOSITE_MAP_RAISE(missingError, "createMapLayerByMem");
  }
  // Accepts a leading sign; a negative count wraps and is then too large.
  const std::uint64_t count = boost::lexical_cast<std::uint64_t>(it->second);
  if (count > UINT32_MAX) {
    NUBO_COMPOSITE_MAP_RAISE(tooLargeError, "createMapLayerByMem");
  }
  // The value was converted above, before the erase invalidates the iterator. From here on the
  // number of parsed entries stands for the count.
  metadata.dict().erase(it);
  return static_cast<std::uint32_t>(count);
}

// Inserts a default entry under name, or finds the entry already there
// (inserted false). Files list the entries in name order, so the common case
// appends at the end of the map with a single comparison.
template <class Entry>
Entry& insertEntry(std::map<std::string, Entry>& entries, const std::string& name, bool& inserted) {
  // With "a" and "c" present, "d" takes the fast path. "b" goes through the ordinary insert, and
  // so does a second "c", because "c" < "c" is false; the duplicate is therefore still found.
  if (entries.empty() || entries.rbegin()->first < name) {
    inserted = true;
    // The piecewise form builds the entry inside the map node, with no temporary to copy. The
    // returned reference stays valid while later entries are added, since map nodes do not move.
    return entries
        .emplace_hint(entries.end(), std::piecewise_construct, std::forward_as_tuple(name),
                      std::forward_as_tuple())
        ->second;
  }
  const std::pair<typename std::map<std::string, Entry>::iterator, bool> result =
      entries.insert(std::make_pair(name, Entry()));
  inserted = result.second;
  return result.first->second;
}

// An empty body gives null here and in bodyEnd, so end - cursor is 0 and the first length check
// fails cleanly if the metadata promises entries that the body lacks.
const unsigned char* bodyBegin(const std::vector<unsigned char>& body) {
  return body.empty() ? nullptr : body.data();
}

const unsigned char* bodyEnd(const std::vector<unsigned char>& body) {
  return body.empty() ? nullptr : body.data() + body.size();
}

}  // namespace

CompositeMapReaderImpl::MapLayerFactoryBase::~MapLayerFactoryBase() {}

// Each factory keeps a pointer back to this reader to reach its decompression buffer. The table
// points at the factory members themselves, so nothing is allocated or freed. The unknown factory
// is left out of the table because it is the fallback for a failed lookup.
CompositeMapReaderImpl::CompositeMapReaderImpl()
    : unknownFactory_(this),
      gridFactory_(this),
      lineFactory_(this),
      poseFactory_(this),
      pointsFactory_(this) {
  factories_[GridMapLayer::Type] = &gridFactory_;
  factories_[LineMapLayer::Type] = &lineFactory_;
  factories_[PoseMapLayer::Type] = &poseFactory_;
  factories_[PointsMapLayer::Type] = &pointsFactory_;
}

CompositeMapReaderImpl::~CompositeMapReaderImpl() {}

boost::shared_ptr<CompositeMap> CompositeMapReaderImpl::loadFromStream(IStream& stream) {
  if (!stream.canRead()) {
    NUBO_COMPOSITE_MAP_RAISE("StreamNotReadable", "loadFromStream");
  }
  // The map is held locally until every section has loaded, so a caller gets a complete map or an
  // exception. After an exception the stream stays where reading stopped.
  boost::shared_ptr<CompositeMap> map = boost::make_shared<CompositeMap>();
  BwcmFileHeader header;
  doLoadFileHeader_(header, *map, stream);
  // The declared count reserves nothing: the list grows as sections arrive.
  for (std::uint32_t i = 0; i < header.layerCount; ++i) {
    // Layers keep the order of the file. Each call consumes exactly the size its section declares,
    // which leaves the stream at the start of the next one.
    map->maps().push_back(doLoadOneMapSection_(stream));
  }
  return map;
}

void CompositeMapReaderImpl::doLoadFileHeader_(BwcmFileHeader& header, CompositeMap& map,
                                               IStream& stream) {
  // Positions are compared as a difference, so the map may begin anywhere in the stream and not
  // just at offset zero.
  const std::int64_t start = stream.tell();
  unsigned char bytes[kHeaderSize];
  exactRead(bytes, kHeaderSize, stream, "ReadBwcmFileHeaderFailed");
  header.fromBytes(bytes);
  // The fields decoded just above are plain copies of the bytes; none of them is acted upon before
  // the signature has matched.
  if (!checkBwcmSignature(bytes)) {
    NUBO_COMPOSITE_MAP_RAISE("BwcmFileHeaderWrongSignature", "doLoadFileHeader_");
  }
  // Versions 0 and 1 are accepted. The check comes before the metadata is parsed, since a newer
  // format may lay it out differently.
  if (header.requiredReaderVersion > 1) {
    NUBO_COMPOSITE_MAP_RAISE("BwcmFileReaderVersionTooLow", "doLoadFileHeader_");
  }
  deserializeMetadataFromStream(map.metadata(), stream);
  const std::int64_t after = stream.tell();
  // The declared header size covers the fixed fields and the metadata together. A single entry "a"
  // = "b" adds 8 bytes: 2 for the entry count and 2 + 1 for each string. As the field has 16 bits,
  // a header longer than 65535 bytes cannot pass.
  if (after - start != static_cast<std::int64_t>(header.headerSize)) {
    NUBO_COMPOSITE_MAP_RAISE("BwcmFileHeaderSizeNotConsistent", "doLoadFileHeader_");
  }
}

boost::shared_ptr<MapLayer> CompositeMapReaderImpl::doLoadOneMapSection_(IStream& stream) {
  // Taken before the size field is read, because the section size counts its own 4 bytes as well
  // as the metadata and the body.
  const std::int64_t start = stream.tell();
  unsigned char sizeBytes[4];
  exactRead(sizeBytes, 4, stream, "ReadMapSectionSizeFailed");
  const std::uint32_t sectionSize = nubo::system::io::little_endian::get32(sizeBytes);

  Metadata metadata;
  deserializeMetadataFromStream(metadata, stream);
  const std::int64_t consumed = stream.tell() - start;
  // Must precede the subtraction below: metadata running past the declared size would otherwise
  // wrap to a huge unsigned body size.
  if (consumed < 0 || consumed > static_cast<std::int64_t>(sectionSize)) {
    NUBO_COMPOSITE_MAP_RAISE("CalcMapBodySizeInFileWrong", "doLoadOneMapSection_");
  }
  // With a section size of 30 and 8 bytes of metadata, 12 bytes are consumed and the body is the
  // remaining 18.
  readSectionBody_(stream, static_cast<std::uint32_t>(sectionSize - consumed));

  CompressType compression = CompressTypeNone;
  MapLayerFactoryBase* factory = prepareMapLayerFactory_(compression, metadata);
  return factory->createMapLayerByMem(metadata, bodyBuffer_, compression);
}

// The body size comes from the file: a damaged size must not make the
// reader allocate more than the stream holds.
void CompositeMapReaderImpl::readSectionBody_(IStream& stream, std::uint32_t size) {
  // Drops the previous section's bytes but keeps the capacity for reuse. It runs before the early
  // return, so an empty section does not inherit an old body.
  bodyBuffer_.clear();
  if (size == 0) return;
  // A body of up to 65536 bytes skips the length query. If the stream is too short for it,
  // exactRead below raises the same error, at the cost of one small allocation.
  if (size > kSmallBody) {
    const std::int64_t remaining = nubo::system::io::detail::remainingBytes(stream);
    if (remaining < 0) {
      // A stream that cannot tell its length: memory grows with the bytes
      // that actually arrive.
      if (nubo::system::io::detail::appendChunked(stream, bodyBuffer_, size) != size) {
        bodyBuffer_.clear();
        NUBO_COMPOSITE_MAP_RAISE("ReadMapBodyFailed", "exactRead");
      }
      return;
    }
    if (remaining < static_cast<std::int64_t>(size)) {
      NUBO_COMPOSITE_MAP_RAISE("ReadMapBodyFailed", "exactRead");
    }
  }
  bodyBuffer_.resize(size);
  exactRead(bodyBuffer_.data(), size, stream, "ReadMapBodyFailed");
}

CompositeMapReaderImpl::MapLayerFactoryBase* CompositeMapReaderImpl::prepareMapLayerFactory_(
    CompressType& compression, const Metadata& metadata) {
  // An unsupported compression overrides the type: even a known grid goes to the unknown factory,
  // because its body could not be decoded.
  compression = getCompressType(metadata);
  if (compression == CompressTypeUnsupported) return &unknownFactory_;
  std::string type;
  // Without a type the compression may still be a supported one. The unknown factory ignores it
  // and keeps the body encoded, in step with the metadata that names the compression.
  if (!metadata.tryGet("type", type)) return &unknownFactory_;
  const std::unordered_map<std::string, MapLayerFactoryBase*>::const_iterator it =
      factories_.find(type);
  return it == factories_.end() ? &unknownFactory_ : it->second;
}

// Adds to whatever the dictionary already holds. The 16-bit count limits the loop to 65535
// entries, and each string checks its own length, so a damaged count ends in a read error.
void CompositeMapReaderImpl::deserializeMetadataFromStream(Metadata& metadata, IStream& stream) {
  unsigned char countBytes[2];
  exactRead(countBytes, 2, stream, "ReadMetadataEntryCntFailed");
  const unsigned int count = nubo::system::io::little_endian::get16(countBytes);
  std::string key;
  std::string value;
  for (unsigned int i = 0; i < count; ++i) {
    deserializeStrFromStream(key, stream);
    deserializeStrFromStream(value, stream);
    // The first occurrence of a key wins.
    metadata.dict().insert(std::make_pair(key, value));
  }
}

// Same layout as the stream variant, for metadata embedded in a record. The returned cursor points
// just past the last value, where the caller goes on reading; cursor must not lie beyond end.
const unsigned char* CompositeMapReaderImpl::deserializeMetadataFromMem(Metadata& metadata,
                                                                        const unsigned char* cursor,
                                                                        const unsigned char* end) {
  if (static_cast<std::size_t>(end - cursor) < 2) {
    NUBO_COMPOSITE_MAP_RAISE("ReadMetadataEntryCntFailed", "deserializeMetadataFromMem");
  }
  const unsigned int count = nubo::system::io::little_endian::get16(cursor);
  cursor += 2;
  std::string key;
  std::string value;
  for (unsigned int i = 0; i < count; ++i) {
    cursor = deserializeStrFromMem(key, cursor, end);
    cursor = deserializeStrFromMem(value, cursor, end);
    // As in the stream variant, insert leaves an existing key untouched, so the first value is
    // kept.
    metadata.dict().insert(std::make_pair(key, value));
  }
  return cursor;
}

// Copies well-known metadata entries into the layer's properties. It reads the layer's own
// metadata, so it has to follow the swap; an absent key leaves the property at its initial value.
void CompositeMapReaderImpl::MapLayerFactoryBase::refreshMapLayerProperties_(
    const boost::shared_ptr<MapLayer>& layer) {
  std::string text;
  if (layer->metadata().tryGet("name", text)) layer->setName(text);
  if (layer->metadata().tryGet("usage", text)) layer->setUsage(text);
  if (layer->metadata().tryGet("type", text)) layer->setType(text);
}

// Returns the body itself or the reader's decompression buffer, not a copy. The reference holds
// usable data only until the next section is processed, and a caller that takes the bytes over
// empties that buffer.
std::vector<unsigned char>&
CompositeMapReaderImpl::MapLayerFactoryBase::procBodyInFileMaybeDecompress_(
    std::vector<unsigned char>& body, CompressType compression) {
  if (compression == CompressTypeNone) return body;
  // The decoder appends, so bytes left from an earlier section would end up in front of this one.
  reader_->decompressionBuffer_.clear();
  doDecompressAppend(compression, reader_->decompressionBuffer_, body.data(), body.size());
  return reader_->decompressionBuffer_;
}

void CompositeMapReaderImpl::MapLayerFactoryBase::takeBytes_(std::vector<unsigned char>& target,
                                                             std::vector<unsigned char>& bytes) {
  // Taking the buffer over saves copying a large grid; a buffer grown by an
  // earlier, larger section is copied so that the layer does not keep its
  // spare capacity.
  if (bytes.capacity() / 2 <= bytes.size()) {
    target.swap(bytes);
    bytes.clear();
  } else {
    target.assign(bytes.begin(), bytes.end());
  }
}

// Parses nothing, so any body is accepted. The metadata stays complete, including a "count" entry,
// which the line, pose and points factories would remove.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::UnknownMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<unsigned char>& body, CompressType) {
  boost::shared_ptr<UnknownMapLayer> layer = boost::make_shared<UnknownMapLayer>();
  layer->metadata().dict().swap(metadata.dict());
  refreshMapLayerProperties_(layer);
  takeBytes_(layer->rawBody(), body);
  return layer;
}

boost::shared_ptr<MapLayer> CompositeMapReaderImpl::GridMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<unsigned char>& body, CompressType compression) {
  boost::shared_ptr<GridMapLayer> layer = boost::make_shared<GridMapLayer>();
  layer->metadata().dict().swap(metadata.dict());
  refreshMapLayerProperties_(layer);

  // Has to read from the layer, because the swap above has left the parameter without the
  // section's entries.
  const GridGeometry geometry = readGridGeometry(layer->metadata());
  layer->setOrigin(nubo::core::Location(geometry.originX, geometry.originY, 0.0));
  layer->setDimension(Eigen::Vector2i(geometry.width, geometry.height));
  layer->setResolution(Eigen::Vector2f(geometry.resolutionX, geometry.resolutionY));

  // The decoded bytes are moved in before the check below, which thus sees the real number of
  // cells and not the compressed size.
  takeBytes_(layer->mapData(), procBodyInFileMaybeDecompress_(body, compression));
  // Consumers index the cells by the dimension: a grid whose cells do not
  // fill it exactly is refused here rather than read past later.
  if (!cellsMatchDimension(geometry.width, geometry.height, layer->mapData().size())) {
    NUBO_COMPOSITE_MAP_RAISE("GridMapDataSizeNotMatchDimension", "createMapLayerByMem");
  }
  return layer;
}

// Each record is a name, four coordinates and its own metadata, read strictly in that order. Since
// records vary in length, the cursor returned by one read is the only way to find the next field.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::LineMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<unsigned char>& body, CompressType compression) {
  boost::shared_ptr<LineMapLayer> layer = boost::make_shared<LineMapLayer>();
  layer->metadata().dict().swap(metadata.dict());
  refreshMapLayerProperties_(layer);
  const std::uint32_t count =
      takeEntryCount(layer->metadata(), "LinesCountOfLineMapNotFoundInMetadata",
                     "LinesCountOfLineMapTooLargeForSizeT");
  // A compressed body is decoded whatever the count, so that a damaged body
  // of an empty layer fails instead of loading as an empty layer.
  const std::vector<unsigned char>& bytes = procBodyInFileMaybeDecompress_(body, compression);
  if (count == 0) return layer;
  const unsigned char* cursor = bodyBegin(bytes);
  const unsigned char* const end = bodyEnd(bytes);
  std::map<std::string, Line>& lines = layer->lines();
  std::string name;
  for (std::uint32_t i = 0; i < count; ++i) {
    cursor = deserializeStrFromMem(name, cursor, end);
    bool inserted = false;
    Line& line = insertEntry(lines, name, inserted);
    // Lines are keyed by name, so a repeated name would overwrite the earlier line and leave fewer
    // lines than the count. It is refused before any field is touched.
    if (!inserted) {
      NUBO_COMPOSITE_MAP_RAISE("LineNameInLineMapDuplicated", "createMapLayerByMem");
    }
    line.name = name;
    float startX, startY, endX, endY;
    cursor = deserializeNumValFromMem_T(startX, cursor, end, "ReadStartXOfLineFailed");
    cursor = deserializeNumValFromMem_T(startY, cursor, end, "ReadStartYOfLineFailed");
    line.start = nubo::core::Location(startX, startY, 0.0);
    cursor = deserializeNumValFromMem_T(endX, cursor, end, "ReadEndXOfLineFailed");
    cursor = deserializeNumValFromMem_T(endY, cursor, end, "ReadEndYOfLineFailed");
    line.end = nubo::core::Location(endX, endY, 0.0);
    cursor = deserializeMetadataFromMem(line.metadata, cursor, end);
  }
  return layer;
}

// Follows the line factory, but each record carries a list of tags between the name and the pose,
// and flags before the metadata.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::PoseMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<unsigned char>& body, CompressType compression) {
  boost::shared_ptr<PoseMapLayer> layer = boost::make_shared<PoseMapLayer>();
  layer->metadata().dict().swap(metadata.dict());
  refreshMapLayerProperties_(layer);
  const std::uint32_t count =
      takeEntryCount(layer->metadata(), "PoseEntryCountOfPoseMapNotFoundInMetadata",
                     "PoseEntryCountOfPoseMapTooLargeForSizeT");
  // A compressed body is decoded whatever the count, so that a damaged body
  // of an empty layer fails instead of loading as an empty layer.
  const std::vector<unsigned char>& bytes = procBodyInFileMaybeDecompress_(body, compression);
  if (count == 0) return layer;
  const unsigned char* cursor = bodyBegin(bytes);
  const unsigned char* const end = bodyEnd(bytes);
  std::map<std::string, PoseEntry>& poses = layer->poses();
  std::string name;
  for (std::uint32_t i = 0; i < count; ++i) {
    cursor = deserializeStrFromMem(name, cursor, end);
    bool inserted = false;
    PoseEntry& entry = insertEntry(poses, name, inserted);
    if (!inserted) {
      NUBO_COMPOSITE_MAP_RAISE("PoseEntryNameInPoseMapDuplicated", "createMapLayerByMem");
    }
    entry.name = name;
    std::uint8_t tagCount = 0;
    cursor = deserializeNumValFromMem_T(tagCount, cursor, end, "ReadTagCntOfPoseEntryFailed");
    // The tag count is a single byte, so a damaged value creates at most 255 empty strings before
    // a read fails.
    entry.tags.resize(tagCount);
    for (std::size_t t = 0; t < tagCount; ++t) {
      cursor = deserializeStrFromMem(entry.tags[t], cursor, end);
    }
    float x, y, yaw;
    cursor = deserializeNumValFromMem_T(x, cursor, end, "ReadPoseXInPoseEntryFailed");
    cursor = deserializeNumValFromMem_T(y, cursor, end, "ReadPoseYInPoseEntryFailed");
    cursor = deserializeNumValFromMem_T(yaw, cursor, end, "ReadPoseYawInPoseEntryFailed");
    entry.pose.x() = x;
    entry.pose.y() = y;
    entry.pose.yaw() = yaw;
    cursor = deserializeNumValFromMem_T(entry.flags, cursor, end, "ReadFlagsOfPoseEntryFailed");
    cursor = deserializeMetadataFromMem(entry.metadata, cursor, end);
  }
  return layer;
}

// Unlike lines and poses, points go into a vector in file order and are not keyed, so repeated ids
// are all kept.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::PointsMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<unsigned char>& body, CompressType compression) {
  boost::shared_ptr<PointsMapLayer> layer = boost::make_shared<PointsMapLayer>();
  layer->metadata().dict().swap(metadata.dict());
  refreshMapLayerProperties_(layer);
  const std::uint32_t count =
      takeEntryCount(layer->metadata(), "PointEntryCountOfPointMapNotFoundInMetadata",
                     "PointEntryCountOfPointMapTooLargeForSizeT");
  // A compressed body is decoded whatever the count, so that a damaged body
  // of an empty layer fails instead of loading as an empty layer.
  const std::vector<unsigned char>& bytes = procBodyInFileMaybeDecompress_(body, compression);
  if (count == 0) return layer;
  const unsigned char* cursor = bodyBegin(bytes);
  const unsigned char* const end = bodyEnd(bytes);
  typedef nubo::features::location_provider::PointPDF PointPDF;
  // The smallest record is an id and three floats of 4 bytes each plus a tag count byte, 17 in
  // all. A count of four billion with a 1700-byte body thus reserves 100 points, and the loop then
  // fails when the bytes run out.
  std::vector<PointPDF>& points = layer->points();
  // Room for what the body can hold, never more than the count asks.
  points.reserve(std::min<std::size_t>(count, bytes.size() / kMinPointRecord));
  for (std::uint32_t i = 0; i < count; ++i) {
    PointPDF point;
    std::uint32_t id = 0;
    float x, y, cep;
    cursor = deserializeNumValFromMem_T(id, cursor, end, "ReadPointIdOfPointEntryFailed");
    cursor = deserializeNumValFromMem_T(x, cursor, end, "ReadPointXInPointEntryFailed");
    cursor = deserializeNumValFromMem_T(y, cursor, end, "ReadPointYInPointEntryFailed");
    cursor = deserializeNumValFromMem_T(cep, cursor, end,
                                        "ReadPointCircularErrorProbabilityInPointEntryFailed");
    point.id = id;
    point.location = nubo::core::Location(x, y, 0.0);
    point.circularErrorProbability = cep;
    std::uint8_t tagCount = 0;
    cursor = deserializeNumValFromMem_T(tagCount, cursor, end, "ReadTagCntOfPointEntryFailed");
    point.tags.resize(tagCount);
    for (std::size_t t = 0; t < tagCount; ++t) {
      cursor = deserializeStrFromMem(point.tags[t], cursor, end);
    }
    // Moved so that the tag strings are not copied; the point is declared anew in each round, so
    // nothing reads it afterwards.
    points.push_back(std::move(point));
  }
  return layer;
}

}}}  // namespace nubo::robot_platforms::objects
