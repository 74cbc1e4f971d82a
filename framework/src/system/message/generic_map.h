#ifndef NUBO_SYSTEM_MESSAGE_GENERIC_MAP_H
#define NUBO_SYSTEM_MESSAGE_GENERIC_MAP_H

#include <map>
#include <memory>
#include <typeinfo>
#include <utility>

namespace nubo { namespace system {

// A map from a key to values of any copyable type. Each value sits in a heap
// holder that the map owns; the holder remembers the value's type, so a typed
// lookup only succeeds for the type that was stored.
template <class Key>
class GenericMap {
public:
  class abs_holder {
  public:
    virtual ~abs_holder() {}
    virtual void* pointer() = 0;
    virtual const std::type_info& datatype() const = 0;
    virtual abs_holder* clone() const = 0;
  };

  template <class V>
  class holder : public abs_holder {
  public:
    explicit holder(const V& value) : value_(value) {}
    void* pointer() override { return &value_; }
    const std::type_info& datatype() const override { return typeid(V); }
    abs_holder* clone() const override { return new holder<V>(value_); }

  private:
    V value_;
  };

  GenericMap() {}
  GenericMap(const GenericMap& other) {
    for (const auto& entry : other.values_) values_[entry.first].reset(entry.second->clone());
  }
  GenericMap& operator=(const GenericMap& other) {
    if (this != &other) {
      GenericMap copy(other);
      values_.swap(copy.values_);
    }
    return *this;
  }

  // The holder under `key`, or null.
  abs_holder* find(const Key& key) const {
    typename Storage::const_iterator it = values_.find(key);
    return it == values_.end() ? nullptr : it->second.get();
  }

  // The value under `key` when it was stored as a V, else null.
  template <class V>
  V* get(const Key& key) const {
    abs_holder* h = find(key);
    if (h == nullptr || h->datatype() != typeid(V)) return nullptr;
    return static_cast<V*>(h->pointer());
  }

  // Stores a copy of `value` under `key`, replacing (and deleting) a holder
  // already there. The new holder is made first, so a failed copy leaves the
  // map unchanged.
  template <class V>
  V& set(const Key& key, const V& value) {
    std::unique_ptr<abs_holder> fresh(new holder<V>(value));
    V& stored = *static_cast<V*>(fresh->pointer());
    values_[key] = std::move(fresh);
    return stored;
  }

  // Takes the holder under `key` out of the map and hands it to the caller
  // (empty when there is none), so that the old value can be destroyed later,
  // e.g. after a lock is released.
  std::unique_ptr<abs_holder> extract(const Key& key) {
    std::unique_ptr<abs_holder> taken;
    typename Storage::iterator it = values_.find(key);
    if (it != values_.end()) {
      taken = std::move(it->second);
      values_.erase(it);
    }
    return taken;
  }

  bool erase(const Key& key) { return values_.erase(key) != 0; }
  std::size_t size() const { return values_.size(); }

private:
  typedef std::map<Key, std::unique_ptr<abs_holder> > Storage;
  Storage values_;
};

}}  // namespace nubo::system

#endif
