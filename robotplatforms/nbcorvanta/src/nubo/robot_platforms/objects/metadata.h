#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_METADATA_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_METADATA_H

#include <map>
#include <string>

namespace nubo { namespace robot_platforms { namespace objects {

// Free-form text metadata of a composite map, of one of its layers, or of a
// line or pose entry: a dictionary ordered by byte-wise key comparison. Text
// is held as bytes (UTF-8 by convention, never validated).
class Metadata {
public:
  typedef std::map<std::string, std::string> Dict;

  Metadata() {}

  const Dict& dict() const { return dict_; }
  Dict& dict() { return dict_; }

  // The value stored under key; the empty text when the key is absent.
  const std::string& get(const std::string& key) const;
  // True and out set to the value when key is present; false and out left
  // as it was otherwise.
  bool tryGet(const std::string& key, std::string& out) const;
  // Inserts the key or replaces its value.
  void set(const std::string& key, const std::string& value);

private:
  Dict dict_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
