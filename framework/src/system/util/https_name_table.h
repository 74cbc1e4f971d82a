#ifndef NUBO_SYSTEM_UTIL_HTTPS_NAME_TABLE_H
#define NUBO_SYSTEM_UTIL_HTTPS_NAME_TABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nubo { namespace system { namespace util {

// The host names that the transfers of an HTTPS engine lead to, each as
// "host:port": the addresses found for a name, kept for a while (as libcurl
// keeps the answers of its own resolver), the look-ups in progress (at most one
// per name) and the transfers (by key) that wait for one, each until a time of
// its own. It has no lock of its own: the engine guards it.
template <class Key, class TimePoint>
class HttpsNameTable {
public:
  typedef typename TimePoint::duration Duration;

  // Addresses found are kept for `keep`.
  explicit HttpsNameTable(Duration keep) : keep_(keep), nextOrder_(0) {}

  // Whether addresses of `name` found less than `keep` before `now` are kept,
  // and which (as finish() was given them).
  bool known(const std::string& name, TimePoint now, std::string& addresses) {
    typename std::map<std::string, Kept>::iterator found = kept_.find(name);
    if (found == kept_.end()) return false;
    if (found->second.expires <= now) {
      kept_.erase(found);
      return false;
    }
    addresses = found->second.addresses;
    return true;
  }

  // A transfer waits for the addresses of `name` until `due`. True when no
  // look-up of the name was in progress: the caller starts one, which counts
  // as in progress from now on.
  bool wait(const std::string& name, Key key, TimePoint due) {
    Waiter& waiter = waiters_[key];
    waiter.name = name;
    waiter.due = due;
    waiter.order = nextOrder_++;
    const bool first = lookups_.find(name) == lookups_.end();
    lookups_[name].push_back(key);
    return first;
  }

  // The look-up of `name` has ended, with its addresses, or failed when they
  // are empty. Addresses found are kept from `now` on. Returns the transfers
  // that waited for it, in the order they came (none when no look-up of the
  // name was in progress).
  std::vector<Key> finish(const std::string& name, const std::string& addresses, TimePoint now) {
    if (!addresses.empty()) {
      Kept& kept = kept_[name];
      kept.addresses = addresses;
      kept.expires = now + keep_;
    }
    std::vector<Key> keys;
    typename std::map<std::string, std::vector<Key> >::iterator found = lookups_.find(name);
    if (found == lookups_.end()) return keys;
    keys.swap(found->second);
    lookups_.erase(found);
    for (std::size_t i = 0; i < keys.size(); ++i) waiters_.erase(keys[i]);
    return keys;
  }

  // Takes out the waiting transfers whose time is up at `now`, in the order
  // they came. Their look-ups stay in progress.
  std::vector<Key> takeDue(TimePoint now) {
    std::vector<std::pair<std::uint64_t, Key> > due;
    for (typename std::map<Key, Waiter>::const_iterator it = waiters_.begin(); it != waiters_.end();
         ++it) {
      if (it->second.due <= now) due.push_back(std::make_pair(it->second.order, it->first));
    }
    std::sort(due.begin(), due.end());
    std::vector<Key> keys;
    keys.reserve(due.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < due.size(); ++i) {
      const Key key = due[i].second;
      typename std::map<Key, Waiter>::iterator waiter = waiters_.find(key);
      names.insert(waiter->second.name);
      waiters_.erase(waiter);
      keys.push_back(key);
    }
    // One pass over each name's queue, however many of its transfers left.
    for (std::set<std::string>::const_iterator name = names.begin(); name != names.end(); ++name) {
      std::vector<Key>& queue = lookups_[*name];
      queue.erase(std::remove_if(queue.begin(), queue.end(),
                                 [this](const Key& key) { return waiters_.count(key) == 0; }),
                  queue.end());
    }
    return keys;
  }

  // The earliest time of a waiting transfer; false when none waits.
  bool nextDue(TimePoint& due) const {
    if (waiters_.empty()) return false;
    typename std::map<Key, Waiter>::const_iterator it = waiters_.begin();
    due = it->second.due;
    for (++it; it != waiters_.end(); ++it) {
      if (it->second.due < due) due = it->second.due;
    }
    return true;
  }

  // Forgets every waiting transfer and every look-up in progress; the kept
  // addresses stay.
  void clearWaiting() {
    waiters_.clear();
    lookups_.clear();
  }

  std::size_t waiting() const { return waiters_.size(); }
  bool lookingUp(const std::string& name) const { return lookups_.find(name) != lookups_.end(); }

private:
  struct Waiter {
    Waiter() : order(0) {}
    std::string name;
    TimePoint due;
    std::uint64_t order;
  };
  struct Kept {
    std::string addresses;
    TimePoint expires;
  };

  Duration keep_;
  std::uint64_t nextOrder_;
  std::map<Key, Waiter> waiters_;
  std::map<std::string, std::vector<Key> > lookups_;  // by name: its waiters in order
  std::map<std::string, Kept> kept_;
};

}}}  // namespace nubo::system::util

#endif
