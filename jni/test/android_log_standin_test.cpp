#include "platform/android_log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/jni_log.h"

namespace {

namespace standin = nubo::jni::android_log_standin;

struct Record {
  int priority;
  std::string tag;
  std::string text;
};

std::vector<Record> g_records;

void capture(int priority, const char* tag, const char* text) {
  g_records.push_back(Record{priority, tag, text});
}

class AndroidLogStandIn : public ::testing::Test {
protected:
  void SetUp() override {
    g_records.clear();
    previous_ = standin::setSink(&capture);
  }
  void TearDown() override { standin::setSink(previous_); }

  standin::Sink previous_ = nullptr;
};

TEST_F(AndroidLogStandIn, FormatsLikeThePlatformCall) {
  __android_log_print(ANDROID_LOG_WARN, "tag", "%s %d %.1f", "value", 42, 2.5);
  ASSERT_EQ(1u, g_records.size());
  EXPECT_EQ(ANDROID_LOG_WARN, g_records[0].priority);
  EXPECT_EQ("tag", g_records[0].tag);
  EXPECT_EQ("value 42 2.5", g_records[0].text);
}

TEST_F(AndroidLogStandIn, BindingsLogUnderTheirTag) {
  nubo::jni::logDebug("trace %d", 1);
  nubo::jni::logError("failure %s", "x");
  ASSERT_EQ(2u, g_records.size());
  EXPECT_EQ(ANDROID_LOG_DEBUG, g_records[0].priority);
  EXPECT_EQ(ANDROID_LOG_ERROR, g_records[1].priority);
  EXPECT_EQ("deckmonitor_jni_debug", g_records[1].tag);
  EXPECT_EQ("failure x", g_records[1].text);
}

TEST_F(AndroidLogStandIn, LongTextsAreNotCut) {
  const std::string text(10000, 'y');
  __android_log_print(ANDROID_LOG_INFO, "t", "%s", text.c_str());
  ASSERT_EQ(1u, g_records.size());
  EXPECT_EQ(text, g_records[0].text);
}

TEST(AndroidLogStandInDefault, WritesOneLinePerRecordToStderr) {
  ::testing::internal::CaptureStderr();
  __android_log_print(ANDROID_LOG_ERROR, "deckmonitor_jni_debug", "lost %d", 3);
  __android_log_print(ANDROID_LOG_DEBUG, "t", "x");
  EXPECT_EQ("E/deckmonitor_jni_debug: lost 3\nD/t: x\n", ::testing::internal::GetCapturedStderr());
}

}  // namespace
