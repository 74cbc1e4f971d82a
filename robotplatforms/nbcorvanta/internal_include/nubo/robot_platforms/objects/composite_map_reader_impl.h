#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_READER_IMPL_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_READER_IMPL_H

#include <string>
#include <unordered_map>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_rw_impl_base.h"

namespace nubo { namespace robot_platforms { namespace objects {

// Reads a CompositeMap in the composite map file format. Every length,
// size and count is checked against the bytes that are actually there
// before anything is sized by it. One object serves one call at a time.
class CompositeMapReaderImpl : public CompositeMapRwImplBase, private boost::noncopyable {
public:
  class MapLayerFactoryBase {
  public:
    explicit MapLayerFactoryBase(CompositeMapReaderImpl* reader) : reader_(reader) {}
    virtual ~MapLayerFactoryBase();
    // Builds the layer of one section. The layer takes over the contents of
    // metadata (left empty) and may take over the bytes of body.
    virtual boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                            std::vector<unsigned char>& body,
                                                            CompressType compression) = 0;

  protected:
    // Copies "name", "usage" and "type" of the layer's metadata into its
    // fields, each when present.
    void refreshMapLayerProperties_(const boost::shared_ptr<MapLayer>& layer);
    // The body itself, or the decompression buffer holding its decoded form.
    std::vector<unsigned char>& procBodyInFileMaybeDecompress_(std::vector<unsigned char>& body,
                                                               CompressType compression);
    // Moves the bytes into target: takes the buffer over when that does not
    // hand the layer much more capacity than it needs, else copies.
    static void takeBytes_(std::vector<unsigned char>& target, std::vector<unsigned char>& bytes);

    CompositeMapReaderImpl* reader_;
  };

  class UnknownMapLayerFactory : public MapLayerFactoryBase {
  public:
    using MapLayerFactoryBase::MapLayerFactoryBase;
    boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                    std::vector<unsigned char>& body,
                                                    CompressType compression) override;
  };
  class GridMapLayerFactory : public MapLayerFactoryBase {
  public:
    using MapLayerFactoryBase::MapLayerFactoryBase;
    boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                    std::vector<unsigned char>& body,
                                                    CompressType compression) override;
  };
  class LineMapLayerFactory : public MapLayerFactoryBase {
  public:
    using MapLayerFactoryBase::MapLayerFactoryBase;
    boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                    std::vector<unsigned char>& body,
                                                    CompressType compression) override;
  };
  class PoseMapLayerFactory : public MapLayerFactoryBase {
  public:
    using MapLayerFactoryBase::MapLayerFactoryBase;
    boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                    std::vector<unsigned char>& body,
                                                    CompressType compression) override;
  };
  class PointsMapLayerFactory : public MapLayerFactoryBase {
  public:
    using MapLayerFactoryBase::MapLayerFactoryBase;
    boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                    std::vector<unsigned char>& body,
                                                    CompressType compression) override;
  };

  CompositeMapReaderImpl();
  ~CompositeMapReaderImpl();

  // Reads one whole file from the stream's current position; bytes after
  // the last declared section are not read.
  boost::shared_ptr<CompositeMap> loadFromStream(nubo::system::io::IStream& stream);

  static void deserializeMetadataFromStream(Metadata& metadata, nubo::system::io::IStream& stream);
  static const unsigned char* deserializeMetadataFromMem(Metadata& metadata,
                                                         const unsigned char* cursor,
                                                         const unsigned char* end);

private:
  void doLoadFileHeader_(BwcmFileHeader& header, CompositeMap& map,
                         nubo::system::io::IStream& stream);
  boost::shared_ptr<MapLayer> doLoadOneMapSection_(nubo::system::io::IStream& stream);
  void readSectionBody_(nubo::system::io::IStream& stream, std::uint32_t size);
  MapLayerFactoryBase* prepareMapLayerFactory_(CompressType& compression, const Metadata& metadata);

  UnknownMapLayerFactory unknownFactory_;
  GridMapLayerFactory gridFactory_;
  LineMapLayerFactory lineFactory_;
  PoseMapLayerFactory poseFactory_;
  PointsMapLayerFactory pointsFactory_;
  std::unordered_map<std::string, MapLayerFactoryBase*> factories_;

  std::vector<unsigned char> bodyBuffer_;
  std::vector<unsigned char> decompressionBuffer_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
