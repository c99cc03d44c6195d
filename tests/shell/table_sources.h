#pragma once
// Fixtures for the shell's table tests: a private built-in resources folder,
// the loaded table and script bundles, and a capture of the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bundle.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/loaded_bundles.h"
#include "tests/support/temp_dir.h"

namespace zoka::test {

// Every test starts with no bundles registered and an empty resources
// folder of its own, and leaves the registry as it found it.
class TableSources : public testing::Test {
protected:
    TableSources() : resources_(dir_.path()), scope_(resources_), guard_(log_) {
        LoadedBundles::exchangeScript(nullptr);
        LoadedBundles::exchangeTable(nullptr);
    }
    ~TableSources() override {
        LoadedBundles::exchangeScript(nullptr);
        LoadedBundles::exchangeTable(nullptr);
    }

    // A built-in resource file below the resources root.
    void writeResource(const std::string& relative, const std::string& content) {
        const std::filesystem::path file = dir_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Registers a table bundle holding `name` -> `content`.
    void tableBundle(const std::string& name, const std::string& content) {
        engine::BundleWriter w;
        w.addText(name, content);
        LoadedBundles::exchangeTable(engine::Bundle::openBytes(w.bytes()));
    }

    std::vector<std::string> logTexts(engine::LogSeverity severity) const {
        std::vector<std::string> out;
        for (const auto& e : log_.entries())
            if (e.severity == severity) out.push_back(e.text);
        return out;
    }

    TempDir dir_;
    engine::BuiltInResources resources_;
    engine::ScopedBuiltInResources scope_;
    engine::CaptureLogSink log_;
    engine::ScopedLogSink guard_;
};

}  // namespace zoka::test
