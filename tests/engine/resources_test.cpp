#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/log.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public testing::Test {
protected:
    ResourcesTest() {
        std::string pattern = (fs::temp_directory_path() / "zoka-res-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = fs::path(pattern) / "resources";
        fs::create_directories(root_ / "CSV");
        resources_.setRoot(root_);
    }
    ~ResourcesTest() override {
        std::error_code ec;
        fs::remove_all(root_.parent_path(), ec);
    }
    void write(const std::string& relative, const std::string& content) {
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }

    fs::path root_;
    BuiltInResources resources_;
};

TEST_F(ResourcesTest, APathNamesAFileWithoutItsExtension) {
    write("CSV/a.csv", "from csv");
    write("CSV/a.txt", "from txt");
    write("CSV/b.bytes", "raw");
    write("CSV/c", "bare");
    EXPECT_EQ(resources_.loadText("CSV/a")->text(), u"from txt");  // .txt is tried first
    EXPECT_EQ(resources_.loadText("CSV/b")->type(), AssetType::Bytes);
    EXPECT_EQ(resources_.loadText("CSV/c")->text(), u"bare");
    EXPECT_EQ(resources_.loadText("CSV/none"), nullptr);
    EXPECT_EQ(resources_.loadText("CSV"), nullptr);  // a folder is not a resource
}

TEST_F(ResourcesTest, APathThatLeavesTheRootLoadsNothing) {
    std::ofstream(root_.parent_path() / "secret.txt") << "no";
    CaptureLogSink capture;
    ScopedLogSink guard(capture);
    EXPECT_EQ(resources_.loadText("../secret"), nullptr);
    EXPECT_EQ(resources_.loadText("/etc/passwd"), nullptr);
    ASSERT_EQ(capture.size(), 2u);
    EXPECT_TRUE(capture.entries()[0].text.starts_with("built-in resource path refused: "));
}

TEST_F(ResourcesTest, TheProcessWideResourcesCanBeReplaced) {
    write("CSV/x.txt", "1");
    {
        ScopedBuiltInResources scope(resources_);
        EXPECT_EQ(builtInResources().loadText("CSV/x")->text(), u"1");
    }
    EXPECT_NE(&builtInResources(), &resources_);
}

}  // namespace
}  // namespace zoka::engine
