/*
 * Saves a composite map to a stream in three stages: a check over the layers, a file header with
 * the map's metadata, then one size-prefixed section per layer. The metadata key "type" selects
 * the section writer, and the unknown-layer writer takes whatever has no match. Section writers
 * build their bytes in buffers owned by the outer object, so one instance cannot run two saves at
 * once, and buffer contents last only until the next section reuses them. An error raised inside a
 * section writer leaves the header and the earlier sections already in the stream.
 */
#include "nubo/robot_platforms/objects/composite_map_writer_impl.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace nubo { namespace robot_platforms { namespace objects {

using nubo::system::io::IStream;

namespace {

// Each limit is the largest value its stored field can hold: 16 bits for the entry count and the
// header size, 8 bits for a tag count. Raising a limit without widening the field would let the
// casts below wrap, so 65536 entries would be stored as 0.
const std::size_t kMaxMetadataEntries = 0xFFFFu;
const std::size_t kMaxTags = 0xFFu;
const std::size_t kMaxFileHeaderSize = 0xFFFFu;

bool lessByText(const std::string* a, const std::string* b) { return *a < *b; }
bool sameText(const std::string* a, const std::string* b) { return *a == *b; }

// True when two of the names are equal.
bool hasDuplicate(std::vector<const std::string*>& names) {
  // Sorting puts equal texts side by side, so one pass over neighbours finds them: "b", "a", "b"
  // becomes "a", "b", "b". Only the caller's pointers are reordered, not the strings.
  std::sort(names.begin(), names.end(), lessByText);
  return std::adjacent_find(names.begin(), names.end(), sameText) != names.end();
}

void appendMetadataPair(std::vector<unsigned char>& output, const std::string& key,
                        const std::string& value) {
  CompositeMapRwImplBase::serializeStrAppToMem(output, key);
  CompositeMapRwImplBase::serializeStrAppToMem(output, value);
}

}  // namespace

CompositeMapWriterImpl::MapSectionWriterBase::~MapSectionWriterBase() {}

CompositeMapWriterImpl::CompositeMapWriterImpl()
    : unknownWriter_(this),
      gridWriter_(this),
      lineWriter_(this),
      poseWriter_(this),
      pointsWriter_(this) {
  // The table points at members of this very object, so a memberwise copy would still dispatch
  // into the source object. unknownWriter_ has no entry because it is the fallback for a failed
  // lookup.
  writers_[GridMapLayer::Type] = &gridWriter_;
  writers_[LineMapLayer::Type] = &lineWriter_;
  writers_[PoseMapLayer::Type] = &poseWriter_;
  writers_[PointsMapLayer::Type] = &pointsWriter_;
}

CompositeMapWriterImpl::~CompositeMapWriterImpl() {}

void CompositeMapWriterImpl::saveToStream(IStream& stream, const CompositeMap& map) {
  if (!stream.canWrite()) {
    NUBO_COMPOSITE_MAP_RAISE("StreamNotWriteable", "saveToStream");
  }
  checkMapLoadable_(map);
  doSaveFileHeader_(stream, map);
  const CompositeMap::Layers& layers = map.maps();
  for (CompositeMap::Layers::const_iterator it = layers.begin(); it != layers.end(); ++it) {
    doSaveMapSection_(stream, *it);
  }
}

// A written map that the reader refuses is lost data, so what the reader
// would refuse is refused here before the first byte is written. Layers
// whose section the writer itself refuses (wrong class for the type, an
// unsupported compression) are left to their section writer.
void CompositeMapWriterImpl::checkMapLoadable_(const CompositeMap& map) {
  const CompositeMap::Layers& layers = map.maps();
  for (CompositeMap::Layers::const_iterator it = layers.begin(); it != layers.end(); ++it) {
    const MapLayer* layer = it->get();
    // A null layer is not refused here. It later reaches the unknown-layer writer, where the cast
    // yields null and raises.
    if (layer == nullptr) continue;
    std::string type;
    if (!layer->metadata().tryGet("type", type)) continue;
    if (getCompressType(layer->metadata()) == CompressTypeUnsupported) continue;

    if (type == LineMapLayer::Type) {
      const LineMapLayer* lines = dynamic_cast<const LineMapLayer*>(layer);
      if (lines == nullptr) continue;
      nameBuffer_.clear();
      for (std::map<std::string, Line>::const_iterator l = lines->lines().begin();
           l != lines->lines().end(); ++l) {
        // The map's keys are unique but the names inside its entries may not be: keys "a" and "b"
        // that both hold the name "wall" are refused. Pointers avoid copying the strings and stay
        // valid because the map is not modified meanwhile.
        nameBuffer_.push_back(&l->second.name);
      }
      if (hasDuplicate(nameBuffer_)) {
        NUBO_COMPOSITE_MAP_RAISE("LineNameInLineMapDuplicated", "checkMapLoadable_");
      }
    } else if (type == PoseMapLayer::Type) {
      const PoseMapLayer* poses = dynamic_cast<const PoseMapLayer*>(layer);
      if (poses == nullptr) continue;
      nameBuffer_.clear();
      for (std::map<std::string, PoseEntry>::const_iterator p = poses->poses().begin();
           p != poses->poses().end(); ++p) {
        nameBuffer_.push_back(&p->second.name);
      }
      if (hasDuplicate(nameBuffer_)) {
        NUBO_COMPOSITE_MAP_RAISE("PoseEntryNameInPoseMapDuplicated", "checkMapLoadable_");
      }
    } else if (type == GridMapLayer::Type) {
      const GridMapLayer* grid = dynamic_cast<const GridMapLayer*>(layer);
      if (grid == nullptr) continue;
      // The geometry is read from the metadata, not from getDimension(), because the metadata is
      // what the section carries. A direct metadata write that disagrees with the field is
      // therefore judged by its metadata text.
      const GridGeometry geometry = readGridGeometry(grid->metadata());
      if (!cellsMatchDimension(geometry.width, geometry.height, grid->mapData().size())) {
        NUBO_COMPOSITE_MAP_RAISE("GridMapDataSizeNotMatchDimension", "checkMapLoadable_");
      }
    }
  }
  // The pointers refer to strings owned by the caller's map, so they are dropped once the check is
  // done.
  nameBuffer_.clear();
}

void CompositeMapWriterImpl::doSaveFileHeader_(IStream& stream, const CompositeMap& map) {
  BwcmFileHeader header;
  initBwcmFileHeader(header);
  header.version = 1;
  header.requiredReaderVersion = 1;
  header.version2 = 1;
  header.layerCount = static_cast<std::uint32_t>(map.maps().size());

  // The metadata is serialized before the header is filled in, because the header stores the
  // combined size of both. Empty metadata still adds its two-byte entry count, giving kHeaderSize
  // + 2.
  metadataBuffer_.clear();
  serializeMetadataAppToMem(metadataBuffer_, map.metadata());
  const std::size_t headerSize = kHeaderSize + metadataBuffer_.size();
  // Tested before the first write, so an oversized header leaves the stream untouched, and before
  // the cast, which would otherwise cut the size to its low 16 bits.
  if (headerSize > kMaxFileHeaderSize) {
    NUBO_COMPOSITE_MAP_RAISE("BwcmFileHeaderSizeTooLarge", "doSaveFileHeader_");
  }
  header.headerSize = static_cast<std::uint16_t>(headerSize);

  unsigned char bytes[kHeaderSize];
  header.toBytes(bytes);
  exactWrite(stream, bytes, kHeaderSize, "WriteBwcmFileHeaderFailed");
  exactWrite(stream, metadataBuffer_.data(), metadataBuffer_.size(),
             "WriteBwcmFileHeadMetadataFailed");
}

void CompositeMapWriterImpl::doSaveMapSection_(IStream& stream,
                                               const boost::shared_ptr<const MapLayer>& layer) {
  MapSectionWriterBase* writer = prepareMapSectionWriter_(layer ? &layer->metadata() : nullptr);
  writer->writeMapSection(stream, layer);
}

// The result is never null and points to a member of this object. Only the metadata text decides,
// not the layer's class or its type field, so each section writer has to check the class itself
// with a dynamic_cast.
CompositeMapWriterImpl::MapSectionWriterBase* CompositeMapWriterImpl::prepareMapSectionWriter_(
    const Metadata* metadata) {
  std::string type;
  if (metadata == nullptr || !metadata->tryGet("type", type)) return &unknownWriter_;
  const std::unordered_map<std::string, MapSectionWriterBase*>::const_iterator it =
      writers_.find(type);
  return it == writers_.end() ? &unknownWriter_ : it->second;
}

// Layout: a 16-bit entry count, then key and value for each entry in the dictionary's sorted
// order, so equal metadata gives equal bytes. It appends without clearing, which lets line and
// pose entries embed their metadata in the middle of a body; callers that want a fresh buffer
// clear it first.
void CompositeMapWriterImpl::serializeMetadataAppToMem(std::vector<unsigned char>& output,
                                                       const Metadata& metadata) {
  const Metadata::Dict& dict = metadata.dict();
  if (dict.size() > kMaxMetadataEntries) {
    NUBO_COMPOSITE_MAP_RAISE("MetadataTooManyEntries", "serializeMetadataAppToMem");
  }
  appendU16(output, static_cast<std::uint16_t>(dict.size()));
  for (Metadata::Dict::const_iterator it = dict.begin(); it != dict.end(); ++it) {
    appendMetadataPair(output, it->first, it->second);
  }
}

// Writes the metadata as if key held value, without changing the layer. With entries "name" and
// "type" and key "count", three entries are written, "count" first. If "count" is already there,
// the number of entries stays the same and its value is replaced at its sorted place.
void CompositeMapWriterImpl::serializeMetadataWithOverwriteKvAppToMem(
    std::vector<unsigned char>& output, const Metadata& metadata, const std::string& key,
    const std::string& value) {
  const Metadata::Dict& dict = metadata.dict();
  const bool present = dict.find(key) != dict.end();
  const std::size_t entries = dict.size() + (present ? 0 : 1);
  if (entries > kMaxMetadataEntries) {
    NUBO_COMPOSITE_MAP_RAISE("MetadataTooManyEntries", "serializeMetadataWithOverwriteKvAppToMem");
  }
  appendU16(output, static_cast<std::uint16_t>(entries));
  if (!present) appendMetadataPair(output, key, value);
  for (Metadata::Dict::const_iterator it = dict.begin(); it != dict.end(); ++it) {
    appendMetadataPair(output, it->first, it->first == key ? value : it->second);
  }
}

void CompositeMapWriterImpl::MapSectionWriterBase::doWriteMapSection_(
    IStream& stream, const std::vector<unsigned char>& metadataBytes, const unsigned char* body,
    std::size_t bodySize) {
  // The size includes its own four bytes: 30 bytes of metadata and 100 of body give 134. The sum
  // is made in 64 bits so that a section too large for the 32-bit field is detected instead of
  // wrapping.
  const std::uint64_t sectionSize =
      4u + static_cast<std::uint64_t>(metadataBytes.size()) + static_cast<std::uint64_t>(bodySize);
  if (sectionSize > UINT32_MAX) {
    NUBO_COMPOSITE_MAP_RAISE("MapSectionSizeTooLarge", "doWriteMapSection_");
  }
  unsigned char sizeBytes[4];
  nubo::system::io::little_endian::put32(sizeBytes, static_cast<std::uint32_t>(sectionSize));
  exactWrite(stream, sizeBytes, 4, "WriteMapSectionSizeFailed");
  exactWrite(stream, metadataBytes.data(), metadataBytes.size(), "WriteMapSectionMetadataFailed");
  // An empty body is valid and ends the section after its metadata; its pointer may be null, so it
  // is not passed on.
  if (bodySize > 0) exactWrite(stream, body, bodySize, "WriteMapBodyFailed");
}

// Returns a reference, not a copy: either to the given body or to the shared compressionBuffer_.
// The result must be written before the next section is compressed, and body must not itself be
// compressionBuffer_, which is cleared first.
const std::vector<unsigned char>&
CompositeMapWriterImpl::MapSectionWriterBase::procBodyInMemMaybeCompress_(
    const std::vector<unsigned char>& body, const Metadata& metadata) {
  const CompressType compression = getCompressType(metadata);
  if (compression == CompressTypeNone) return body;
  writer_->compressionBuffer_.clear();
  doCompressAppend(compression, writer_->compressionBuffer_, body.data(), body.size());
  return writer_->compressionBuffer_;
}

void CompositeMapWriterImpl::UnknownMapSectionWriter::writeMapSection(
    IStream& stream, const boost::shared_ptr<const MapLayer>& layer) {
  const UnknownMapLayer* unknown = dynamic_cast<const UnknownMapLayer*>(layer.get());
  if (unknown == nullptr) {
    NUBO_COMPOSITE_MAP_RAISE("DownCastToUnknownMapLayerFailed", "writeMapSection");
  }
  writer_->metadataBuffer_.clear();
  serializeMetadataAppToMem(writer_->metadataBuffer_, unknown->metadata());
  // The raw body bypasses procBodyInMemMaybeCompress_ even when the metadata names a compression,
  // because the bytes are kept as they were read and compressing them again would change them.
  doWriteMapSection_(stream, writer_->metadataBuffer_, unknown->rawBody());
}

void CompositeMapWriterImpl::GridMapSectionWriter::writeMapSection(
    IStream& stream, const boost::shared_ptr<const MapLayer>& layer) {
  const GridMapLayer* grid = dynamic_cast<const GridMapLayer*>(layer.get());
  if (grid == nullptr) {
    NUBO_COMPOSITE_MAP_RAISE("DownCastToGridMapLayerFailed", "writeMapSection");
  }
  writer_->metadataBuffer_.clear();
  serializeMetadataAppToMem(writer_->metadataBuffer_, grid->metadata());
  // The cells are already in body form, so they skip bodyBuffer_. Only the body is ever
  // compressed; the metadata stays plain.
  const std::vector<unsigned char>& body =
      procBodyInMemMaybeCompress_(grid->mapData(), grid->metadata());
  doWriteMapSection_(stream, writer_->metadataBuffer_, body);
}

void CompositeMapWriterImpl::LineMapSectionWriter::writeMapSection(
    IStream& stream, const boost::shared_ptr<const MapLayer>& layer) {
  const LineMapLayer* lineLayer = dynamic_cast<const LineMapLayer*>(layer.get());
  if (lineLayer == nullptr) {
    NUBO_COMPOSITE_MAP_RAISE("DownCastToLineMapLayerFailed", "writeMapSection");
  }
  const std::map<std::string, Line>& lines = lineLayer->lines();
  writer_->metadataBuffer_.clear();
  // "count" is taken from the container at save time, so an outdated "count" in the layer's
  // metadata does not reach the file.
  serializeMetadataWithOverwriteKvAppToMem(writer_->metadataBuffer_, lineLayer->metadata(), "count",
                                           std::to_string(lines.size()));
  std::vector<unsigned char>& out = writer_->bodyBuffer_;
  out.clear();
  for (std::map<std::string, Line>::const_iterator it = lines.begin(); it != lines.end(); ++it) {
    const Line& line = it->second;
    // The entry's own name is written and the map key is not, though the key still sets the order
    // of the lines.
    serializeStrAppToMem(out, line.name);
    // Coordinates are narrowed to 32-bit floats, so 16777217.0 is stored as 16777216. The z values
    // are not written.
    appendF32(out, static_cast<float>(line.start.x()));
    appendF32(out, static_cast<float>(line.start.y()));
    appendF32(out, static_cast<float>(line.end.x()));
    appendF32(out, static_cast<float>(line.end.y()));
    serializeMetadataAppToMem(out, line.metadata);
  }
  const std::vector<unsigned char>& body = procBodyInMemMaybeCompress_(out, lineLayer->metadata());
  doWriteMapSection_(stream, writer_->metadataBuffer_, body);
}

void CompositeMapWriterImpl::PoseMapSectionWriter::writeMapSection(
    IStream& stream, const boost::shared_ptr<const MapLayer>& layer) {
  const PoseMapLayer* poseLayer = dynamic_cast<const PoseMapLayer*>(layer.get());
  if (poseLayer == nullptr) {
    NUBO_COMPOSITE_MAP_RAISE("DownCastToPoseMapLayerFailed", "writeMapSection");
  }
  const std::map<std::string, PoseEntry>& poses = poseLayer->poses();
  writer_->metadataBuffer_.clear();
  serializeMetadataWithOverwriteKvAppToMem(writer_->metadataBuffer_, poseLayer->metadata(), "count",
                                           std::to_string(poses.size()));
  std::vector<unsigned char>& out = writer_->bodyBuffer_;
  out.clear();
  for (std::map<std::string, PoseEntry>::const_iterator it = poses.begin(); it != poses.end();
       ++it) {
    const PoseEntry& entry = it->second;
    // Fields have no tags or offsets of their own, so their order is the format: name, tag count,
    // tags, x, y, yaw, flags, metadata.
    serializeStrAppToMem(out, entry.name);
    // This must come before the 8-bit cast: 255 tags fit, but 256 would be stored as 0 with 256
    // strings behind it. Nothing of this section has been written to the stream yet.
    if (entry.tags.size() > kMaxTags) {
      NUBO_COMPOSITE_MAP_RAISE("TooManyTagsInOnePoseEntry", "writeMapSection");
    }
    appendU8(out, static_cast<std::uint8_t>(entry.tags.size()));
    for (std::vector<std::string>::const_iterator tag = entry.tags.begin(); tag != entry.tags.end();
         ++tag) {
      serializeStrAppToMem(out, *tag);
    }
    appendF32(out, static_cast<float>(entry.pose.x()));
    appendF32(out, static_cast<float>(entry.pose.y()));
    appendF32(out, static_cast<float>(entry.pose.yaw()));
    appendU8(out, entry.flags);
    serializeMetadataAppToMem(out, entry.metadata);
  }
  const std::vector<unsigned char>& body = procBodyInMemMaybeCompress_(out, poseLayer->metadata());
  doWriteMapSection_(stream, writer_->metadataBuffer_, body);
}

void CompositeMapWriterImpl::PointsMapSectionWriter::writeMapSection(
    IStream& stream, const boost::shared_ptr<const MapLayer>& layer) {
  const PointsMapLayer* pointsLayer = dynamic_cast<const PointsMapLayer*>(layer.get());
  if (pointsLayer == nullptr) {
    NUBO_COMPOSITE_MAP_RAISE("DownCastToPointsMapLayerFailed", "writeMapSection");
  }
  typedef std::vector<nubo::features::location_provider::PointPDF> Points;
  const Points& points = pointsLayer->points();
  writer_->metadataBuffer_.clear();
  serializeMetadataWithOverwriteKvAppToMem(writer_->metadataBuffer_, pointsLayer->metadata(),
                                           "count", std::to_string(points.size()));
  std::vector<unsigned char>& out = writer_->bodyBuffer_;
  out.clear();
  // Points keep their list order, and repeated ids are written as they are; checkMapLoadable_
  // compares names only in line and pose layers.
  for (Points::const_iterator it = points.begin(); it != points.end(); ++it) {
    // The cast keeps the low 32 bits, so an id of -1 would be stored as 4294967295.
    appendU32(out, static_cast<std::uint32_t>(it->id));
    appendF32(out, static_cast<float>(it->location.x()));
    appendF32(out, static_cast<float>(it->location.y()));
    appendF32(out, it->circularErrorProbability);
    if (it->tags.size() > kMaxTags) {
      NUBO_COMPOSITE_MAP_RAISE("TooManyTagsInOnePointPdfEntry", "writeMapSection");
    }
    appendU8(out, static_cast<std::uint8_t>(it->tags.size()));
    for (std::vector<std::string>::const_iterator tag = it->tags.begin(); tag != it->tags.end();
         ++tag) {
      serializeStrAppToMem(out, *tag);
    }
  }
  const std::vector<unsigned char>& body =
      procBodyInMemMaybeCompress_(out, pointsLayer->metadata());
  doWriteMapSection_(stream, writer_->metadataBuffer_, body);
}

}}}  // namespace nubo::robot_platforms::objects
