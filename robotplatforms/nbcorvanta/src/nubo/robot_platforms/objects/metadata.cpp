/*
 * Implements lookup and storage over the sorted dictionary.
 */
#include "nubo/robot_platforms/objects/metadata.h"

namespace nubo { namespace robot_platforms { namespace objects {

const std::string& Metadata::get(const std::string& key) const {
  // Gives the returned reference something lasting to refer to when the key is absent. Callers
  // that must tell absent from empty need tryGet.
  static const std::string s_empty;
  const Dict::const_iterator it = dict_.find(key);
  return it == dict_.end() ? s_empty : it->second;
}

bool Metadata::tryGet(const std::string& key, std::string& out) const {
  const Dict::const_iterator it = dict_.find(key);
  if (it == dict_.end()) return false;
  out = it->second;
  return true;
}

void Metadata::set(const std::string& key, const std::string& value) { dict_[key] = value; }

}}}  // namespace nubo::robot_platforms::objects
