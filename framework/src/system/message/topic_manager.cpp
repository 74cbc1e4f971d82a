#include "system/message/topic_manager.h"

#include <map>

namespace nubo { namespace message {

namespace {

struct Registry {
  boost::mutex mutex;
  std::map<std::string, boost::shared_ptr<TopicManager> > managers;
};

// Never destroyed: loggers may publish on diagnosis topics from the static
// destructors of other units, after this unit's statics would be gone.
Registry& registry() {
  static Registry* const instance = new Registry();
  return *instance;
}

// Built while the library is loaded, before any caller runs.
Registry& registryAtLoad = registry();

}  // namespace

boost::shared_ptr<TopicManager> TopicManager::managerFor(const std::string& name) {
  Registry& r = registry();
  boost::lock_guard<boost::mutex> lock(r.mutex);
  boost::shared_ptr<TopicManager>& slot = r.managers[name];
  if (!slot) slot = boost::make_shared<TopicManager>();
  return slot;
}

boost::shared_ptr<TopicManager> TopicManager::defaultManager() { return managerFor("default"); }

}}  // namespace nubo::message
