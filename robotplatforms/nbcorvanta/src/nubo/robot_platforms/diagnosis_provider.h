#ifndef NUBO_ROBOT_PLATFORMS_DIAGNOSIS_PROVIDER_H
#define NUBO_ROBOT_PLATFORMS_DIAGNOSIS_PROVIDER_H

#include <string>

#include <json/json.h>

namespace nubo { namespace features {

// The door to a robot's diagnosis service: one sub-command with its
// arguments, answered by the sub-command's own reply as undecoded JSON. The
// sub-commands and their forms belong to the caller.
class DiagnosisProvider {
public:
  virtual ~DiagnosisProvider() {}

  // Sends the sub-command and returns its reply (null when the service sent
  // none); throws when the request fails or the service answers with an
  // error.
  virtual Json::Value diagnosisRequest(const std::string& command, const Json::Value& args) = 0;
};

}}  // namespace nubo::features

#endif
