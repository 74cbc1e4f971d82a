#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_WRITER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_WRITER_IMPL_H

#include <string>
#include <unordered_map>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_rw_impl_base.h"

namespace nubo { namespace robot_platforms { namespace objects {

// Writes a CompositeMap in the composite map file format. Each section is
// assembled in memory first, so its size is known before its first byte is
// written; the working buffers are members that keep their capacity from
// section to section and call to call. One object serves one call at a time.
class CompositeMapWriterImpl : public CompositeMapRwImplBase, private boost::noncopyable {
public:
  class MapSectionWriterBase {
  public:
    explicit MapSectionWriterBase(CompositeMapWriterImpl* writer) : writer_(writer) {}
    virtual ~MapSectionWriterBase();
    virtual void writeMapSection(nubo::system::io::IStream& stream,
                                 const boost::shared_ptr<const MapLayer>& layer) = 0;

  protected:
    // Size, metadata bytes, body bytes; an empty body costs no write call.
    void doWriteMapSection_(nubo::system::io::IStream& stream,
                            const std::vector<unsigned char>& metadataBytes,
                            const unsigned char* body, std::size_t bodySize);
    void doWriteMapSection_(nubo::system::io::IStream& stream,
                            const std::vector<unsigned char>& metadataBytes,
                            const std::vector<unsigned char>& body) {
      doWriteMapSection_(stream, metadataBytes, body.data(), body.size());
    }
    // The body itself, or the compression buffer holding its coded form, as
    // the layer metadata's "compression" asks.
    const std::vector<unsigned char>& procBodyInMemMaybeCompress_(
        const std::vector<unsigned char>& body, const Metadata& metadata);

    CompositeMapWriterImpl* writer_;
  };

  class UnknownMapSectionWriter : public MapSectionWriterBase {
  public:
    using MapSectionWriterBase::MapSectionWriterBase;
    void writeMapSection(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer) override;
  };
  class GridMapSectionWriter : public MapSectionWriterBase {
  public:
    using MapSectionWriterBase::MapSectionWriterBase;
    void writeMapSection(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer) override;
  };
  class LineMapSectionWriter : public MapSectionWriterBase {
  public:
    using MapSectionWriterBase::MapSectionWriterBase;
    void writeMapSection(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer) override;
  };
  class PoseMapSectionWriter : public MapSectionWriterBase {
  public:
    using MapSectionWriterBase::MapSectionWriterBase;
    void writeMapSection(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer) override;
  };
  class PointsMapSectionWriter : public MapSectionWriterBase {
  public:
    using MapSectionWriterBase::MapSectionWriterBase;
    void writeMapSection(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer) override;
  };

  CompositeMapWriterImpl();
  ~CompositeMapWriterImpl();

  // Writes one whole file from the stream's current position. A map that
  // the reader would refuse (two lines or two pose entries of one layer with
  // the same name, a grid whose cells do not match its dimension) is
  // refused before anything is written. Other failures leave in the stream
  // the sections written before the failing one. The stream is neither
  // flushed nor closed.
  void saveToStream(nubo::system::io::IStream& stream, const CompositeMap& map);

  static void serializeMetadataAppToMem(std::vector<unsigned char>& output,
                                        const Metadata& metadata);
  // The metadata block as if key held value; an absent key's pair comes
  // first. The metadata object is not changed.
  static void serializeMetadataWithOverwriteKvAppToMem(std::vector<unsigned char>& output,
                                                       const Metadata& metadata,
                                                       const std::string& key,
                                                       const std::string& value);

private:
  void checkMapLoadable_(const CompositeMap& map);
  void doSaveFileHeader_(nubo::system::io::IStream& stream, const CompositeMap& map);
  void doSaveMapSection_(nubo::system::io::IStream& stream,
                         const boost::shared_ptr<const MapLayer>& layer);
  MapSectionWriterBase* prepareMapSectionWriter_(const Metadata* metadata);

  UnknownMapSectionWriter unknownWriter_;
  GridMapSectionWriter gridWriter_;
  LineMapSectionWriter lineWriter_;
  PoseMapSectionWriter poseWriter_;
  PointsMapSectionWriter pointsWriter_;
  std::unordered_map<std::string, MapSectionWriterBase*> writers_;

  std::vector<unsigned char> metadataBuffer_;
  std::vector<unsigned char> bodyBuffer_;
  std::vector<unsigned char> compressionBuffer_;
  // Names of one layer's entries, sorted to find duplicates.
  std::vector<const std::string*> nameBuffer_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
