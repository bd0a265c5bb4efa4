// The program's command line and keys as --help shows them; the manual page is made from the
// same text (tools/mangen.cpp).
#pragma once

namespace tw {

inline constexpr const char* kUsage =
    "usage: tidewolf [--seed N] [--mute] [--record FILE] [--fullscreen | --window WxH]\n"
    "                [--volume N] [--music fm|gm] [--soundfont FILE] [--config FILE]\n"
    "                                                     play in a window\n"
    "       tidewolf --headless --script FILE [--no-mouse] [--wav FILE] [--seed N] [--mute]\n"
    "                [--volume N] [--music fm|gm] [--soundfont FILE] [--record FILE]\n"
    "                [--config FILE]\n"
    "                                                     a scripted run without a window\n"
    "       tidewolf --help | --version\n"
    "  --headless         run without a window, the clock and input coming from the script\n"
    "  --script FILE      the script of a headless run\n"
    "  --no-mouse         a headless run without a pointer\n"
    "  --wav FILE         a headless run writes its sound, in step with its clock, to FILE\n"
    "  --seed N           the random seed (a whole number); overrides a script's seed\n"
    "  --record FILE      write the session's input to FILE as a script that replays it\n"
    "  --mute             start without sound (F11 switches it on and off)\n"
    "  --fullscreen       start in full screen (Alt+Enter switches)\n"
    "  --window WxH       start in a window of W by H pixels (at least 320x200)\n"
    "  --volume N         the sound's volume, 0 (silence) to 100 (F9 and F10 change it)\n"
    "  --music fm|gm      the music on the FM chip (fm, the game's own) or in General MIDI\n"
    "                     through a SoundFont (gm)\n"
    "  --soundfont FILE   the SoundFont General MIDI plays with (and --music gm); without it,\n"
    "                     /usr/share/sounds/sf2/default-GM.sf2 or another file there\n"
    "  --config FILE      the settings file to read and write; without it the window reads\n"
    "                     $XDG_CONFIG_HOME/tidewolf/tidewolf.conf and a headless run none\n"
    "  --help             show this text\n"
    "  --version          show the program's version\n"
    "The options above win over the settings file for the run they are given in.\n";

// The keys the window answers whatever the game is doing, as "key: what it does" lines.
inline constexpr const char* kHostKeys =
    "F9: turn the volume down (by 10)\n"
    "F10: turn the volume up (Ctrl+F10 is the game's, ending the quest)\n"
    "F11: switch the sound off and on\n"
    "F12: write a screenshot, tidewolf-YYYYMMDD-HHMMSS.png\n"
    "Alt+Enter: switch between window and full screen\n";

// The keys the game reads, for the manual page (the game's own manual is "How to play").
inline constexpr const char* kGameKeys =
    "any key: go on after the credits, a help page, the briefing or the loss of the submarine\n"
    "Escape: on the title screen, quit; at sea, ask whether to quit (Y quits, N goes on)\n"
    "arrow keys: steer the submarine on the world map\n"
    "R: on a chart screen, clear the submarine's trail and centre the chart on it\n";

// A game controller's buttons, as the window maps them.
inline constexpr const char* kPadButtons =
    "left stick: move the pointer, faster the further it is pushed\n"
    "A: the left mouse button\n"
    "B: Escape\n"
    "d-pad: the arrow keys\n"
    "Start: Enter\n"
    "Y, X: the keys Y and N\n";

}  // namespace tw
