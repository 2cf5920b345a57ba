// A folder of the tool's own in the system's temporary folder, for files that another program
// reads or writes (osslsigncode, ffmpeg); only its owner may enter it, and it goes, with all it
// holds, when the object does.
#pragma once

#include <filesystem>
#include <string>

struct TemporaryFolder {
    std::filesystem::path path;

    // Makes the folder, its name starting with prefix. False with a sentence in error when none
    // can be made.
    bool make(const std::string& prefix, std::string& error);
    ~TemporaryFolder();
};
