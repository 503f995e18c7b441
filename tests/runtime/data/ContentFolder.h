// A throwaway content folder for the scene data tests: /tmp/quendral-data-XXXXXX/content.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Makes a uniquely named directory under the system's temp path, writes test files into its
// content subfolder and deletes the whole tree on destruction. Copying is disabled because two
// owners would both delete the same tree.
class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendral-data-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        base_ = pattern;
        dir_ = (base_ / "content").string();
        std::filesystem::create_directories(dir_);
    }
    ~ContentFolder() {
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // Writes `text` to `relativePath` inside the folder ("scenes/S.json").
    void Write(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(dir_) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    std::filesystem::path base_;
    std::string dir_;
};
