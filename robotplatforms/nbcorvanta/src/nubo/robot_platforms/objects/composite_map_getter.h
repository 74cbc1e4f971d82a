#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_GETTER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_COMPOSITE_MAP_GETTER_H

#include <string>

#include <boost/shared_ptr.hpp>

#include "core/error_handler.h"
#include "core/rectangle.h"
#include "features/artifact_provider/artifact_usage.h"
#include "features/location_provider/map_types.h"
#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/map_layer.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace objects {

// Reads a CompositeMap from a live robot through the transport interface, so
// it works the same over the controller's TCP client and the agent's REST
// client. Six items are requested one after another:
//
//   "known area of explore map"  the area of the two map requests (no layer)
//   "explore map"                GridMapLayer "explore", always added
//   "virtual walls"              LineMapLayer "virtual_walls", always added
//   "virtual tracks"             LineMapLayer "virtual_tracks", always added
//   "uwb map"                    PointsMapLayer "pointsmap", when a points map came
//   "home dock pose"             PoseMapLayer "home_dock_pose", when the robot has one
//
// An item the robot cannot give (unsupported command, HTTP 403 or 404) ends
// with an empty layer or no layer; every other failure, and an item that is
// not answered in time, ends the whole call with its exception. A
// cancellation gives a null map, never a partial one.
//
// Each request is awaited in slices (rounds x intervalMs, from the progress
// callback); before each slice the callback is asked whether to cancel. A
// request given up on (time-out or cancel) stays outstanding in the client;
// its completion, when it comes, finds no waiter and is dropped.
//
// Everything runs on the calling thread; the getter holds no lock and keeps
// no state between calls, so one getter may be called again, but not from two
// threads at once.
class CompositeMapGetter {
public:
  typedef nubo::robot_platforms::detail::CorvantaAsyncClient::Vector2f Vector2f;
  typedef nubo::core::detail::_Rectangle<Vector2f> Rectangle;

  // What the getter works on: the robot's client, shared.
  struct argument_t {
    argument_t(const boost::shared_ptr<nubo::robot_platforms::detail::CorvantaAsyncClient>& client)
        : client(client) {}

    boost::shared_ptr<nubo::robot_platforms::detail::CorvantaAsyncClient> client;
  };

  // Progress and cancel hook. Derive from it to follow the items, to cancel
  // (isCompositeMapGetterCancelRequested is called on the getter's thread
  // while another thread may be deciding to cancel: make it safe for that),
  // or to choose how long each request may take. The defaults never cancel,
  // report nothing and wait `rounds` slices of `intervalMs` milliseconds.
  class ProgressCallbackBase {
  public:
    ProgressCallbackBase(unsigned int rounds, unsigned int intervalMs)
        : rounds_(rounds), intervalMs_(intervalMs) {}
    virtual ~ProgressCallbackBase();

    virtual bool isCompositeMapGetterCancelRequested() const;
    virtual void getWaitTimeForCompositeMapGetter(unsigned int& rounds,
                                                  unsigned int& intervalMs) const;
    // Called with the item's text just before it is requested.
    virtual void onCompositeMapGetterProgessItemInGetting(const std::string& item);

  private:
    unsigned int rounds_;
    unsigned int intervalMs_;
  };

  // How waiting for one request ended.
  enum AsyncResultWaitResult {
    AsyncResultWaitResultGot = 0,          // the answer arrived and was taken
    AsyncResultWaitResultUnavailable = 1,  // the robot cannot give this item
    AsyncResultWaitResultCanceled = 2      // the caller cancelled
  };

  // Used when no callback is given: 300 slices of 100 ms (30 s) per request,
  // never cancels. Shared by all getters and never changed.
  static ProgressCallbackBase s_defaultProgressCb;

  // A null callback selects s_defaultProgressCb. A callback given here is not
  // owned and must outlive every getCompositeMap call.
  CompositeMapGetter(const argument_t& argument, ProgressCallbackBase* callback);
  ~CompositeMapGetter();

  // The map read from the robot, or null when the call was cancelled.
  // Throws the platform exception of a failed request
  // (ConnectionTimeOutException "connection timeout" for one not answered
  // in time), and OperationFailException for a getter without a client.
  boost::shared_ptr<CompositeMap> getCompositeMap();

  // The same, catching everything: on failure a null map and `errorText`
  // set to "canceled.", the exception's what(), or "unknown exception.";
  // on success `errorText` is empty.
  boost::shared_ptr<CompositeMap> getCompositeMap(std::string& errorText);

private:
  void clearAll_();
  bool checkAndSetItemInGetting_(const std::string& item);

  // Waits for the request behind `sync` and copies its result into `out`
  // when it succeeded.
  template <class T>
  AsyncResultWaitResult waitAsyncResult_(
      const boost::shared_ptr<nubo::system::util::AsyncSynchronizer<
          T, nubo::robot_platforms::detail::CorvantaErrorHandler> >& sync,
      T& out);

  Rectangle getKnownArea(nubo::features::location_provider::MapType mapType,
                         nubo::features::location_provider::MapKind mapKind);
  boost::shared_ptr<MapLayer> getGridMapLayer(nubo::features::location_provider::MapKind mapKind,
                                              const std::string& usage, const Rectangle* area,
                                              bool emptyOnFailure);
  boost::shared_ptr<MapLayer> getLineMapLayer(
      nubo::features::artifact_provider::ArtifactUsage artifactUsage, const std::string& usage,
      bool emptyOnFailure);
  boost::shared_ptr<MapLayer> getPointsMapLayer(nubo::features::location_provider::MapKind mapKind,
                                                const std::string& usage, const Rectangle* area,
                                                bool emptyOnFailure);
  boost::shared_ptr<MapLayer> getHomeDockPoseMapLayer();

  argument_t argument_;
  ProgressCallbackBase* callback_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
