// The lock that the runs writing files into one folder take in turn, while
// each puts one unit of files in place (the sprite and the mask of a
// picture): two runs that write the same pair at once leave the pair of one
// of them, whole, never one file of each.
#pragma once

#include <filesystem>
#include <functional>

namespace rt {

class FolderLock {
public:
    // Takes the lock of `folder` (flock on the folder itself, which every
    // run can open, and which goes with the last of its descriptors); after
    // a second of waiting for another run, tells `waiting` and waits on. A
    // folder that cannot be opened or locked is written without the lock,
    // as before there was one.
    FolderLock(const std::filesystem::path& folder, const std::function<void(const std::filesystem::path&)>& waiting);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace rt
