/*
 * Tells a quiz source from a built quiz by its first two bytes, and derives an output name from
 * the input's path.
 */
#include "authoring/commands/quiz_paths.h"

#include <filesystem>
#include <vector>

#include "authoring/base/file_io.h"

bool isQuizSource(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error))
        return true;
    // A file of fewer than two bytes, even an empty one, counts as a source.
    return bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z';
}

std::string defaultOutput(const std::string& input, const char* extension)
{
    // Made absolute so that a bare "quiz.toml" still has a parent folder to be named after.
    const std::filesystem::path path = std::filesystem::absolute(std::filesystem::u8path(input));
    std::string name = path.stem().u8string();
    // Directly under a root the folder has no name, and the stem "quiz" stays.
    if (path.filename() == "quiz.toml" && !path.parent_path().filename().empty())
        name = path.parent_path().filename().u8string();
    return name + extension;
}
