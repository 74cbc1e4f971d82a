#include <cmath>
#include <limits>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "nubo/robot_platforms/objects/composite_map.h"

namespace {

using namespace nubo::robot_platforms::objects;

TEST(MapLayerModel, SettersMirrorIntoMetadataButDirectWritesDoNotReachFields) {
  LineMapLayer layer;
  layer.setName("A");
  layer.setUsage("virtual_walls");
  layer.setType(LineMapLayer::Type);
  EXPECT_EQ("A", layer.getName());
  EXPECT_EQ("A", layer.metadata().get("name"));
  EXPECT_EQ("virtual_walls", layer.metadata().get("usage"));
  EXPECT_EQ(std::string("vnd.brenwix.map-layer/vnd.line-map+binary"), layer.metadata().get("type"));

  layer.metadata().set("name", "B");
  EXPECT_EQ("B", layer.metadata().get("name"));
  EXPECT_EQ("A", layer.getName());

  // Nothing checks that the type text fits the class.
  PointsMapLayer points;
  points.setType(GridMapLayer::Type);
  EXPECT_EQ(GridMapLayer::Type, points.getType());
  EXPECT_EQ(GridMapLayer::Type, points.metadata().get("type"));
}

TEST(MapLayerModel, MetadataLookupAndReplace) {
  Metadata metadata;
  std::string out = "unchanged";
  EXPECT_FALSE(metadata.tryGet("absent", out));
  EXPECT_EQ("unchanged", out);
  EXPECT_EQ("", metadata.get("absent"));

  metadata.set("k", "1");
  metadata.set("k", "2");
  metadata.set("empty", "");
  EXPECT_EQ(2u, metadata.dict().size());
  EXPECT_TRUE(metadata.tryGet("k", out));
  EXPECT_EQ("2", out);
  EXPECT_TRUE(metadata.tryGet("empty", out));
  EXPECT_EQ("", out);
}

TEST(MapLayerModel, GridSettersWriteNumberTexts) {
  GridMapLayer grid;
  grid.setOrigin(nubo::core::Location(0.1, -12.5, 3.0));
  EXPECT_EQ("0.10000000000000001", grid.metadata().get("origin_x"));
  EXPECT_EQ("-12.5", grid.metadata().get("origin_y"));
  EXPECT_EQ(3.0, grid.getOrigin().z());
  EXPECT_EQ(0u, grid.metadata().dict().count("origin_z"));

  grid.setResolution(Eigen::Vector2f(0.05f, 0.05f));
  EXPECT_EQ("0.0500000007", grid.metadata().get("resolution_x"));
  EXPECT_EQ("0.0500000007", grid.metadata().get("resolution_y"));
  grid.setResolution(Eigen::Vector2f(-std::numeric_limits<float>::quiet_NaN(),
                                     -std::numeric_limits<float>::infinity()));
  EXPECT_EQ("-nan", grid.metadata().get("resolution_x"));
  EXPECT_EQ("-inf", grid.metadata().get("resolution_y"));
  EXPECT_TRUE(std::isnan(grid.getResolution().x()));

  grid.setOrigin(nubo::core::Location(std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(), 0.0));
  EXPECT_EQ("nan", grid.metadata().get("origin_x"));
  EXPECT_EQ("inf", grid.metadata().get("origin_y"));

  grid.setDimension(Eigen::Vector2i(1024, -1));
  EXPECT_EQ("1024", grid.metadata().get("dimension_width"));
  EXPECT_EQ("-1", grid.metadata().get("dimension_height"));
  EXPECT_EQ(Eigen::Vector2i(1024, -1), grid.getDimension());

  // The model does not tie the cells to the dimension.
  grid.mapData().assign(3, 0x7F);
  EXPECT_EQ(3u, grid.mapData().size());
}

TEST(MapLayerModel, ClearEmptiesContentAndBasePart) {
  GridMapLayer grid;
  grid.setType(GridMapLayer::Type);
  grid.setName("g");
  grid.setUsage("explore");
  grid.setOrigin(nubo::core::Location(1, 2, 3));
  grid.setDimension(Eigen::Vector2i(2, 2));
  grid.setResolution(Eigen::Vector2f(0.5f, 0.5f));
  grid.mapData().assign(4, 1);
  grid.clear();
  EXPECT_TRUE(grid.metadata().dict().empty());
  EXPECT_EQ("", grid.getName());
  EXPECT_EQ("", grid.getUsage());
  EXPECT_EQ("", grid.getType());
  EXPECT_TRUE(grid.getOrigin() == nubo::core::Location());
  EXPECT_EQ(Eigen::Vector2i(0, 0), grid.getDimension());
  EXPECT_EQ(Eigen::Vector2f(0, 0), grid.getResolution());
  EXPECT_TRUE(grid.mapData().empty());

  // Through the base class, each kind empties its own content.
  boost::shared_ptr<MapLayer> layers[] = {
      boost::make_shared<UnknownMapLayer>(), boost::make_shared<LineMapLayer>(),
      boost::make_shared<PoseMapLayer>(), boost::make_shared<PointsMapLayer>()};
  boost::static_pointer_cast<UnknownMapLayer>(layers[0])->rawBody().assign(5, 1);
  boost::static_pointer_cast<LineMapLayer>(layers[1])->lines()["1"] = Line();
  boost::static_pointer_cast<PoseMapLayer>(layers[2])->poses()["p"] = PoseEntry();
  boost::static_pointer_cast<PointsMapLayer>(layers[3])->points().resize(2);
  for (auto& layer : layers) {
    layer->setType("t");
    layer->clear();
    EXPECT_EQ("", layer->getType());
    EXPECT_TRUE(layer->metadata().dict().empty());
  }
  EXPECT_TRUE(boost::static_pointer_cast<UnknownMapLayer>(layers[0])->rawBody().empty());
  EXPECT_TRUE(boost::static_pointer_cast<LineMapLayer>(layers[1])->lines().empty());
  EXPECT_TRUE(boost::static_pointer_cast<PoseMapLayer>(layers[2])->poses().empty());
  EXPECT_TRUE(boost::static_pointer_cast<PointsMapLayer>(layers[3])->points().empty());
}

TEST(MapLayerModel, CopiesShareLayersButNotTheList) {
  boost::shared_ptr<PointsMapLayer> points = boost::make_shared<PointsMapLayer>();
  Metadata metadata;
  metadata.set("map", "1");
  CompositeMap first(metadata, CompositeMap::Layers(1, points));
  CompositeMap copy(first);

  boost::static_pointer_cast<PointsMapLayer>(copy.maps()[0])->points().resize(1);
  EXPECT_EQ(1u, points->points().size());
  copy.maps().push_back(boost::make_shared<LineMapLayer>());
  copy.metadata().set("map", "2");
  EXPECT_EQ(1u, first.maps().size());
  EXPECT_EQ("1", first.metadata().get("map"));
}

TEST(MapLayerModel, EntryDefaults) {
  PoseEntry entry;
  EXPECT_EQ(0, entry.flags);
  EXPECT_TRUE(entry.tags.empty());
  EXPECT_TRUE(entry.pose == nubo::core::Pose());
  Line line;
  EXPECT_EQ("", line.name);
  EXPECT_TRUE(line.start == nubo::core::Location());
  EXPECT_TRUE(line.end == nubo::core::Location());

  // Two lines under different keys may carry the same name in the model.
  LineMapLayer layer;
  line.name = "same";
  layer.lines()["a"] = line;
  layer.lines()["b"] = line;
  EXPECT_EQ(2u, layer.lines().size());
}

}  // namespace
