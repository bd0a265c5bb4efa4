// The page host: the game in a web page, built with Emscripten. The picture goes on the page's
// canvas, keys and the mouse come from the browser, sound goes through Web Audio, and the saved
// quest is kept in the browser's storage. Only the web build compiles the page's sources.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"

namespace tw {

struct PageOptions {
  // A script to run, as the headless host runs it, on the virtual clock; the page only shows
  // it. Empty: the player plays, in real time.
  std::string scriptPath;
  bool muted = false;                      // start without sound (F11 switches it)
  std::function<std::string()> stateJson;  // what a script's "state FILE" writes
};

std::unique_ptr<Host> MakePageHost(const PageOptions& options);

// Puts the browser's storage for the page (IndexedDB) under `folder` and loads what it holds;
// from then on each file renamed into the folder, as every save ends, is stored back. False
// when the browser keeps nothing for the page: the folder then lasts as long as the page.
bool MountPageStorage(const std::filesystem::path& folder);

// A touch on the page's canvas (0 down, 1 a move, 2 up) at a point of the page, for the player's
// host; nothing while a script runs.
void TouchTo(int phase, double clientX, double clientY);

// Tells the page the game has ended with this exit code; the last picture stays readable.
void PageGameEnded(int code);

}  // namespace tw
