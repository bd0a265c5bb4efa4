#include "music/music_player.h"

#include "game/game.h"
#include "music/fm_bank.h"
#include "music/song.h"

namespace tw {

namespace {

void EndPlayer(MusicPlayer* player) {
  std::default_delete<MusicPlayer>()(player);
}

}  // namespace

MusicPlayer::MusicPlayer()
    : chip_(MakeEmulatedChip(kAudioRate)), sequencer_(*chip_, GeneralMidiBank(), kAudioRate) {}

void MusicInit(Game& g) {
  if (MusicPlayer* player = g.music.get()) {
    AudioLock lock(g.host);
    player->Sequence().Driver().Silence();
    return;
  }
  g.music = MusicPlayerHandle(std::make_unique<MusicPlayer>().release(), {&EndPlayer});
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
  g.host.AttachAudio(nullptr);
  g.music.reset();
}

MusicState MusicStateOf(Game& g) {
  MusicPlayer* player = g.music.get();
  if (!player) return MusicState::Off;
  AudioLock lock(g.host);
  return player->Sequence().Playing() ? MusicState::Playing : MusicState::Ready;
}

}  // namespace tw
