// Where the window's F12 screenshots go: the folder the player started the program in, or the
// desktop's pictures folder when that one does not take the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "display/screen.h"

namespace tw {

// The desktop's pictures folder: $XDG_PICTURES_DIR, else its line in
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else ~/Pictures; nullopt
// without a home.
std::optional<std::filesystem::path> PicturesFolder();

// "tidewolf-YYYYMMDD-HHMMSS" for the local time now.
std::string ScreenshotStamp();

// Writes the picture as STAMP.png into the folder the program was started in or, when that does
// not take it, into the pictures folder (made when missing). A second screenshot in the same
// second gets "-2", "-3", ... rather than replacing the first. Returns the file written, or
// nullopt when neither folder took it.
std::optional<std::filesystem::path> WriteScreenshot(
    const Picture& picture, const std::filesystem::path& started,
    const std::optional<std::filesystem::path>& pictures, std::string_view stamp);

}  // namespace tw
