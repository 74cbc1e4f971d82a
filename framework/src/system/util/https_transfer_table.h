#ifndef NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_TABLE_H
#define NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_TABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace nubo { namespace system { namespace util {

// The transfers an HTTPS engine was handed and has not completed yet, by key
// (the transfer's easy handle), each in one of three stages: held (not ready
// to start: its host name is being looked up), waiting to be added to the
// multi handle, or added. The table owns the transfers until they are taken
// out. It has no lock of its own: the engine guards it.
template <class Key, class Transfer>
class HttpsTransferTable {
public:
  typedef std::unique_ptr<Transfer> TransferPtr;

  struct Entry {
    Key key;
    TransferPtr transfer;
    bool added;  // handed to the multi handle
  };

  HttpsTransferTable() : nextOrder_(0) {}

  // Keeps a new transfer, waiting to be added. A key already present is
  // refused (false), leaving `transfer` with the caller.
  bool insert(Key key, TransferPtr&& transfer) {
    if (!keep_(key, std::move(transfer), Waiting)) return false;
    waiting_.push_back(key);
    return true;
  }

  // Keeps a new transfer, held until release(). A key already present is
  // refused (false), leaving `transfer` with the caller.
  bool hold(Key key, TransferPtr&& transfer) { return keep_(key, std::move(transfer), Held); }

  // A held transfer waits to be added from now on, after those waiting
  // already; false (and nothing changes) unless the table holds it.
  bool release(Key key) {
    typename std::map<Key, Slot>::iterator found = slots_.find(key);
    if (found == slots_.end() || found->second.stage != Held) return false;
    found->second.stage = Waiting;
    waiting_.push_back(key);
    return true;
  }

  // The transfer of a key, left in the table; null for a key it does not hold.
  Transfer* find(Key key) const {
    typename std::map<Key, Slot>::const_iterator found = slots_.find(key);
    return found == slots_.end() ? nullptr : found->second.transfer.get();
  }

  // The keys of the transfers still waiting, in the order they came to wait;
  // each is marked as added.
  std::vector<Key> takeWaiting() {
    std::vector<Key> keys;
    keys.swap(waiting_);
    for (std::size_t i = 0; i < keys.size(); ++i) slots_[keys[i]].stage = Added;
    return keys;
  }

  // Takes a transfer out; null for a key the table does not hold.
  TransferPtr take(Key key) {
    typename std::map<Key, Slot>::iterator found = slots_.find(key);
    if (found == slots_.end()) return TransferPtr();
    TransferPtr transfer = std::move(found->second.transfer);
    const bool waiting = found->second.stage == Waiting;
    slots_.erase(found);
    if (waiting) dropWaiting_(key);
    return transfer;
  }

  // Takes every transfer out, in the order inserted.
  std::vector<Entry> takeAll() {
    std::vector<std::pair<std::uint64_t, Key> > order;
    order.reserve(slots_.size());
    for (typename std::map<Key, Slot>::const_iterator it = slots_.begin(); it != slots_.end();
         ++it) {
      order.push_back(std::make_pair(it->second.order, it->first));
    }
    std::sort(order.begin(), order.end());
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      Slot& slot = slots_[order[i].second];
      Entry entry;
      entry.key = order[i].second;
      entry.transfer = std::move(slot.transfer);
      entry.added = slot.stage == Added;
      entries.push_back(std::move(entry));
    }
    slots_.clear();
    waiting_.clear();
    return entries;
  }

  // Whether a transfer waits to be added.
  bool hasWaiting() const { return !waiting_.empty(); }
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

private:
  enum Stage { Held, Waiting, Added };

  struct Slot {
    Slot() : order(0), stage(Held) {}
    std::uint64_t order;
    Stage stage;
    TransferPtr transfer;
  };

  bool keep_(Key key, TransferPtr&& transfer, Stage stage) {
    if (slots_.find(key) != slots_.end()) return false;
    Slot& slot = slots_[key];
    slot.order = nextOrder_;
    slot.stage = stage;
    slot.transfer = std::move(transfer);
    ++nextOrder_;
    return true;
  }

  void dropWaiting_(Key key) {
    for (typename std::vector<Key>::iterator it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (*it == key) {
        waiting_.erase(it);
        return;
      }
    }
  }

  std::map<Key, Slot> slots_;
  std::vector<Key> waiting_;
  std::uint64_t nextOrder_;
};

}}}  // namespace nubo::system::util

#endif
