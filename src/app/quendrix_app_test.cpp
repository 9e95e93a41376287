#include "app/quendrix_app.h"

#include <gtest/gtest.h>

#include "model/messages.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

const RecordedMessage kNoControl = {MessageIcon::kError, std::string(kNoControlFile), ""};

class QuendrixAppTest : public ::testing::Test {
 protected:
  void Run() {
    CQuendrixApp app(platform_);
    EXPECT_TRUE(app.RunConversion());
    EXPECT_EQ(app.Run(), 0);
  }
  FakePlatform platform_;
};

TEST_F(QuendrixAppTest, TheSeparatorIsAppendedEvenAtTheRoot) {
  platform_.currentDirectory = "/";
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoControl});
  platform_.AddFile("//Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  platform_.messages.clear();
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("//Image.img"));
}

}  // namespace
}  // namespace quendrix
