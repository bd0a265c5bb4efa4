/*
 * Keeps one player in g.music and lets the game start, stop and query its tune. MusicInit builds
 * it on a SoundFont synthesizer or the FM chip and attaches it to the host, which pulls the sound
 * through the sequencer. Once attached, the sequencer is touched only under the audio lock.
 */
#include "music/music_player.h"

#include <iostream>
#include <string>

#include "game/game.h"
#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/gm_device.h"
#include "music/song.h"

namespace tw {

namespace {

void EndPlayer(MusicPlayer* player) {
  std::default_delete<MusicPlayer>()(player);
}

}  // namespace

// Members are built in declaration order, each on the one before, and destroyed in reverse, so
// their order in the class matters.
MusicPlayer::MusicPlayer()
    : chip_(MakeEmulatedChip(kAudioRate)),
      device_(std::make_unique<FmDevice>(*chip_, GeneralMidiBank())),
      sequencer_(*device_, kAudioRate) {}

MusicPlayer::MusicPlayer(std::unique_ptr<MidiDevice> device)
    : device_(std::move(device)), sequencer_(*device_, kAudioRate) {}

namespace {

std::unique_ptr<MusicPlayer> MakePlayer(Game& g) {
  if (g.soundFont.empty()) return std::make_unique<MusicPlayer>();
  std::string why;
  if (std::unique_ptr<GmDevice> gm = GmDevice::Open(g.soundFont, kAudioRate, why)) {
    return std::make_unique<MusicPlayer>(std::move(gm));
  }
  std::cerr << "tidewolf: no General MIDI music (" << why << "); the music plays on the FM chip\n";
  g.soundFont.clear();
  return std::make_unique<MusicPlayer>();
}

}  // namespace

void MusicInit(Game& g) {
  if (MusicPlayer* player = g.music.get()) {
    AudioLock lock(g.host);
    // Only the sounding notes end here: a song in progress keeps its place and its next events
    // sound again.
    player->Sequence().Device().Silence();
    return;
  }
  g.music = MusicPlayerHandle(MakePlayer(g).release(), {&EndPlayer});
  g.host.AttachAudio(g.music.get());
}

void MusicPlay(Game& g, int repeat, std::span<const uint8_t> data) {
  MusicPlayer* player = g.music.get();
  if (!player) return;
  // Read outside the lock: the audio thread waits only for the switch.
  std::optional<Song> song = ReadSong(data);
  std::shared_ptr<const Song> kept =
      song ? std::make_shared<const Song>(std::move(*song)) : nullptr;
  AudioLock lock(g.host);
  player->Sequence().Play(std::move(kept), repeat);  // stops any tune first, song or not
}

void MusicStop(Game& g) {
  MusicPlayer* player = g.music.get();
  if (!player) return;
  AudioLock lock(g.host);
  player->Sequence().Stop();
}

void MusicShutdown(Game& g) {
  if (!g.music) return;
  // Detached first, so the host is not left holding a player that is gone.
  g.host.AttachAudio(nullptr);
  g.music.reset();
}

MusicState MusicStateOf(Game& g) {
  MusicPlayer* player = g.music.get();
  if (!player) return MusicState::Off;
  // A song can end inside Render on the audio thread, so even this read takes the lock.
  AudioLock lock(g.host);
  return player->Sequence().Playing() ? MusicState::Playing : MusicState::Ready;
}

}  // namespace tw
