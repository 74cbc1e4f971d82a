#ifndef NUBO_SYSTEM_THIS_THREAD_H
#define NUBO_SYSTEM_THIS_THREAD_H

#include <string>

namespace nubo { namespace system { namespace this_thread {

// Names the calling thread. The platform keeps at most 15 characters: a
// longer name is trimmed to its first 15 after a warning. A failure of the
// platform call is logged as a warning; the function never throws.
// Warnings go to the logger "nubo.system.this_thread".
void setCurrentThreadName(const std::string& name);

}}}  // namespace nubo::system::this_thread

#endif
