// A folder of its own for each test that touches the disk, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "sprite12-rt-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` to the file `relative` ("/"-separated), making its folders.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const
    {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Every entry below the folder, relative and sorted, with the size of each
    // file: comparing two of them shows whether anything appeared, vanished or changed.
    std::set<std::string> entries() const
    {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            std::string line = entry.path().lexically_relative(path_).string();
            if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
            out.insert(line);
        }
        return out;
    }

    // Every entry below the folder, relative, sorted: to see what appeared or vanished.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
            out.push_back(entry.path().lexically_relative(path_).string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path path_;
};
