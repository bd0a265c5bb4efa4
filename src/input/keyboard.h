// The keyboard buffer, reading keys and waiting: BufferKey, ReadKey, WaitKey and Delay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw {

struct KeyPress;
struct Machine;

// The PC's keyboard buffer holds 15 keys; a key pressed while it is full is lost.
inline constexpr std::size_t kKeyBufferSize = 15;

// A key as the game reads it: an ordinary key by its character code, a key without a character
// (an arrow, a function key) by its scan code with the character 0. An ordinary key's scan code
// is not kept: the game tells those keys apart by their characters alone.
struct Key {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

constexpr Key CharacterKey(char character) {
  return Key{static_cast<uint8_t>(character), 0};
}
constexpr Key ScanKey(uint8_t scan) {
  return Key{0, scan};
}

// The keys the game reads by name.
inline constexpr Key kEscapeKey = CharacterKey('\x1b');
inline constexpr Key kEnterKey = CharacterKey('\r');
inline constexpr Key kUpKey = ScanKey(72);
inline constexpr Key kLeftKey = ScanKey(75);
inline constexpr Key kRightKey = ScanKey(77);
inline constexpr Key kDownKey = ScanKey(80);

// A key that no trap took, into the buffer unless the buffer is full.
void BufferKey(Machine& g, const KeyPress& key);

// The next waiting key without waiting; nothing when no key waits.
std::optional<Key> ReadKey(Machine& g);

// Waits until a key is pressed and returns it; the game's "any key" pauses discard it.
Key WaitKey(Machine& g);

// Waits until the game's clock has passed now + seconds, throwing keys away unless typeOut is 1.
void Delay(Machine& g, double seconds);

}  // namespace tw
