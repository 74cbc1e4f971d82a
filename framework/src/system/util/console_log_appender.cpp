/*
 * Prints log records as single lines, picking the stream and the colour from the record's level.
 * The colour decision is process-wide and made under a once flag in the constructor, so append_
 * can read it without further locking; each sink's own mutex covers its printing.
 */
#include "system/util/console_log_appender.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <boost/thread/lock_guard.hpp>

#include "system/util/log_level_tag.h"

namespace nubo { namespace system { namespace util {

namespace {

std::once_flag g_colourOnce;
bool g_colour = false;

// Colour only on terminals known to understand the escape codes; the name
// must match exactly ("xterm-256color" does not).
void decideColour() {
  const char* term = std::getenv("TERM");
  g_colour =
      term != nullptr && (std::strcmp(term, "linux") == 0 || std::strcmp(term, "screen") == 0 ||
                          std::strcmp(term, "xterm") == 0);
}

// Takes the level as a plain number so that values outside the scale still get a colour, the same
// one as level 0.
const char* colourCode(LogLevel level) {
  switch (static_cast<int>(level)) {
    case 1:
      return "32";
    case 2:
      return "33";
    case 3:
    case 4:
      return "31";
    default:
      return "36";
  }
}

}  // namespace

ConsoleLogAppender::ConsoleLogAppender(LogLevel level)
    : ConsoleLogAppender(level, stdout, stderr) {}

ConsoleLogAppender::ConsoleLogAppender(LogLevel level, std::FILE* out, std::FILE* err)
    : LogAppender(level), out_(out), err_(err) {
  std::call_once(g_colourOnce, &decideColour);
}

ConsoleLogAppender::~ConsoleLogAppender() {}

void ConsoleLogAppender::append_(const boost::shared_ptr<const LogData>& data) {
  // The mutex belongs to this sink alone; two sinks on one stream do not exclude each other
  // through it.
  boost::lock_guard<boost::mutex> lock(mutex_);
  const int level = static_cast<int>(data->logLevel);
  std::FILE* stream = (level == 0 || level == 1) ? out_ : err_;
  if (stream == nullptr) {
    return;
  }
  const char* tag = logLevelTag(data->logLevel);
  if (g_colour) {
    // The reset code comes before the line break, so the colour does not run into later output.
    std::fprintf(stream, "\33[%s;1m[%s] [%s] %s\33[0m\n", colourCode(data->logLevel),
                 data->logSource.c_str(), tag, data->stringOfLog.c_str());
  } else {
    std::fprintf(stream, "[%s] [%s] %s\n", data->logSource.c_str(), tag, data->stringOfLog.c_str());
  }
}

}}}  // namespace nubo::system::util
