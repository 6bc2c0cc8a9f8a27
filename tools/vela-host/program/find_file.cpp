#include "program/find_file.h"

#include "module.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

namespace tryit::program {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file itself, or the one in its folder whose name differs only in letter case
// (the first in name order, so the choice is the same every time). Whatever the name
// leads to counts: opening it says when that is not the file wanted.
std::optional<fs::path> Existing(const fs::path& file) {
    std::error_code ignored;
    if (fs::exists(file, ignored)) return file;
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string wanted = Lower(file.filename().string());
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
        if (Lower(it->path().filename().string()) != wanted || !it->exists(ignored)) continue;
        fs::path candidate = file.has_parent_path() ? folder / it->path().filename() : it->path().filename();
        if (!found || candidate < *found) found = candidate;
    }
    return found;
}

// The first candidate that exists; the first one when none does.
std::string FirstExisting(const std::vector<fs::path>& candidates) {
    for (const fs::path& candidate : candidates) {
        if (std::optional<fs::path> found = Existing(candidate)) return found->string();
    }
    return candidates.front().string();
}

fs::path FolderOrCurrent(const std::string& folder) { return folder.empty() ? fs::path(".") : fs::path(folder); }

}  // namespace

std::string FindTable(const std::string& name, const std::string& besideFolder) {
    fs::path file(name);
    if (!file.has_extension()) file += ".dbf";
    std::vector<fs::path> candidates{file};
    if (file.is_relative() && !besideFolder.empty()) candidates.push_back(fs::path(besideFolder) / file);
    return FirstExisting(candidates);
}

std::string FindLibrary(const std::string& name, const LibraryPlaces& places) {
    fs::path file(name);
    bool hasFolder = file.has_parent_path();
    if (!places.vela50.empty() && !hasFolder && Lower(file.stem().string()) == "vela50" &&
        (!file.has_extension() || Lower(file.extension().string()) == vhost::ModuleExtension())) {
        return places.vela50;
    }
    if (!file.has_extension()) file += vhost::ModuleExtension();
    if (hasFolder) return FirstExisting({file.is_relative() ? fs::path(".") / file : file});
    if (std::optional<fs::path> found = Existing(FolderOrCurrent(places.programFolder) / file)) return found->string();
    // Beside vela-host, in the loader's own form of the path (a Windows path under Wine,
    // which the file system here does not see).
    std::string besideHost = places.hostFolder + file.string();
    std::optional<fs::path> found = Existing(besideHost);
    return found ? found->string() : besideHost;
}

}  // namespace tryit::program
