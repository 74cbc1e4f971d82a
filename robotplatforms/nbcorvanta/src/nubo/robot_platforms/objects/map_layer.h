#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_MAP_LAYER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_MAP_LAYER_H

#include <string>
#include <vector>

#include "nubo/robot_platforms/objects/metadata.h"

namespace nubo { namespace robot_platforms { namespace objects {

// Base of every layer of a composite map. The setters of name, usage and
// type write the metadata key of the same name and then the field, so both
// hold the same text afterwards; a direct metadata write changes only the
// metadata. The file writer chooses a layer's section form by the metadata
// key "type", the map application by the type field.
class MapLayer {
public:
  MapLayer() {}
  virtual ~MapLayer();

  const Metadata& metadata() const { return metadata_; }
  Metadata& metadata() { return metadata_; }

  const std::string& getName() const { return name_; }
  const std::string& getUsage() const { return usage_; }
  const std::string& getType() const { return type_; }

  void setName(const std::string& name);
  void setUsage(const std::string& usage);
  void setType(const std::string& type);

  // Empties the layer: its content, then metadata, name, usage and type.
  virtual void clear();

private:
  Metadata metadata_;
  std::string name_;
  std::string usage_;
  std::string type_;
};

// A layer of a kind this library does not interpret: its body bytes are
// kept exactly as they were read so that the layer is written back
// unchanged. It keeps whatever type text its source gave it.
class UnknownMapLayer : public MapLayer {
public:
  UnknownMapLayer() {}
  ~UnknownMapLayer() override;

  const std::vector<unsigned char>& rawBody() const { return rawBody_; }
  std::vector<unsigned char>& rawBody() { return rawBody_; }

  void clear() override;

private:
  std::vector<unsigned char> rawBody_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
